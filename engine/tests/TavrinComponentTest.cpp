// The engine as its clients see it: registered, created by ProgID, called through ITavrin.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Painting.h"
#include "omr/testing/TempDir.h"
#include "omr/imaging/Decode.h"
#include "omr/imaging/Encode.h"
#include "omr/imaging/Transform.h"
#include "omr/engine/ITavrin.h"
#include "omr/platform/Registry.h"
#include "omr/platform/WindowMessages.h"

namespace omr::engine {
namespace {

using com::Bstr;
using com::ComPtr;
using platform::Hive;
using platform::RegistryStore;
using Point = engine::Point;

// The fixture registers the engine library once per suite, then each test creates its own objects
// through that registration; the temporary directory sits behind a static pointer because suite
// setup and teardown are static, and the tests write their layouts and images there too.
class TavrinComponent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new omr::testing::TempDir;
    // The variable is set before the library is loaded and registered, replacing any earlier
    // value, so registration already sees it; the registry checks below read the same file.
    setenv("OMR_REGISTRY_FILE", (*s_dir / "registry").c_str(), 1);
    // RTLD_NOW resolves every symbol at load time, so a missing symbol fails here with dlerror's
    // text instead of at the first call.
    void* library = dlopen(TAVRIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto registerServer = reinterpret_cast<com::DllRegisterServerFn>(dlsym(library, "DllRegisterServer"));
    ASSERT_NE(registerServer, nullptr);
    ASSERT_EQ(registerServer(), com::S_OK);
  }
  static void TearDownTestSuite() { delete s_dir; }

  // Creates a fresh object by ProgID as a client would; on failure the EXPECT records the
  // activation error and the returned pointer stays empty, which callers can check.
  static ComPtr<ITavrin> create() {
    ComPtr<ITavrin> engine;
    EXPECT_EQ(com::createInstanceByProgId(kTavrinProgId, IID_ITavrin, engine.outVoid()), com::S_OK)
        << com::lastActivationError();
    return engine;
  }

  // Returns only retValue; the -99 seed shows through for actions that leave it alone, since the
  // engine keeps caller values an action does not define. The text output is freed whether or not
  // it was filled, and SysFreeString accepts null.
  static LONG option(ITavrin& engine, const char* action, LONG value = 0) {
    LONG retValue = -99;
    LONG ret = -99;
    BSTR text = nullptr;
    engine.put_Options(Bstr(action).get(), value, nullptr, &retValue, &text, &ret);
    com::SysFreeString(text);
    return retValue;
  }

  static inline omr::testing::TempDir* s_dir = nullptr;
};

// Both the versioned and the version-independent ProgID point at one CLSID, that CLSID key links
// back to both, and its InprocServer32 entry carries the library path and the threading model
// Both.
TEST_F(TavrinComponent, RegistrationWritesTheClassKeys) {
  const RegistryStore store;
  const std::string clsid = "{654636D5-7F01-4C28-A502-BF6D8425352D}";
  EXPECT_EQ(store.read(Hive::ClassesRoot, "TavrinCom.Tavrin.1\\CLSID", ""), clsid);
  EXPECT_EQ(store.read(Hive::ClassesRoot, "TavrinCom.Tavrin\\CLSID", ""), clsid);
  EXPECT_EQ(store.read(Hive::ClassesRoot, "CLSID\\" + clsid + "\\ProgID", ""), "TavrinCom.Tavrin.1");
  EXPECT_EQ(store.read(Hive::ClassesRoot, "CLSID\\" + clsid + "\\VersionIndependentProgID", ""),
            "TavrinCom.Tavrin");
  EXPECT_EQ(store.read(Hive::ClassesRoot, "CLSID\\" + clsid + "\\InprocServer32", "ThreadingModel"),
            "Both");
  const auto path = store.read(Hive::ClassesRoot, "CLSID\\" + clsid + "\\InprocServer32", "");
  ASSERT_TRUE(path);
  // equivalent compares file identity, so a relative or symlinked registered path still matches
  // the loaded library.
  EXPECT_TRUE(std::filesystem::equivalent(*path, TAVRIN_LIBRARY));
}

// State is shared rather than held per object: a layout loaded through the first object sets the
// mark colour minimum to 111, which the second reads; a value set through the second object is
// then read back through the first.
TEST_F(TavrinComponent, TwoObjectsShareLayoutAndOptions) {
  const auto layout = s_dir->write("shared.ini", "[MARK]\r\nOVALMARK_COLOR_MIN=111\r\nMARK0=0,0,1,1,3\r\n");
  ComPtr<ITavrin> first = create();
  ComPtr<ITavrin> second = create();
  ASSERT_TRUE(first && second);
  LONG status = -1;
  first->put_IniFilename(Bstr(layout.string()).get(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(option(*second, "get_markcolormin"), 111);
  option(*second, "set_markcolormin", 77);
  EXPECT_EQ(option(*first, "get_markcolormin"), 77);
}

// An unknown action still returns S_OK and leaves all three outputs as passed. get_skew_size
// defines retValue, which is -1 with no sheet read yet, but not ret, so ret keeps 5678.
TEST_F(TavrinComponent, OutputsTheActionDoesNotDefineKeepTheCallersValues) {
  ComPtr<ITavrin> engine = create();
  LONG retValue = 1234;
  LONG ret = 5678;
  BSTR text = nullptr;
  EXPECT_EQ(engine->put_Options(Bstr("no_such_action").get(), 1, nullptr, &retValue, &text, &ret),
            com::S_OK);
  EXPECT_EQ(retValue, 1234);
  EXPECT_EQ(ret, 5678);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(engine->put_Options(Bstr("get_skew_size").get(), 0, nullptr, &retValue, &text, &ret),
            com::S_OK);
  EXPECT_EQ(retValue, -1);
  EXPECT_EQ(ret, 5678);
}

// Null BSTRs count as empty strings: an empty layout name is accepted with status 0, and an empty
// image name is only refused when Run cannot load it. A null action with a null text pointer
// leaves retValue at its seed.
TEST_F(TavrinComponent, NullStringsReadAsEmpty) {
  ComPtr<ITavrin> engine = create();
  LONG status = 99;
  EXPECT_EQ(engine->put_IniFilename(nullptr, &status), com::S_OK);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(engine->put_ImageFilename(nullptr, &status), com::S_OK);
  EXPECT_EQ(engine->Run(&status), com::S_OK);
  EXPECT_EQ(status, kRunImageNotLoadable);
  LONG retValue = 42;
  LONG ret = 42;
  EXPECT_EQ(engine->put_Options(nullptr, 0, nullptr, &retValue, nullptr, &ret), com::S_OK);
  EXPECT_EQ(retValue, 42);
}

// Once a layout is set, a successful run rewrites it (see ReadsASheetNotifiesAndWritesBack). A run
// whose image cannot be loaded posts nothing to the window and leaves the file byte for byte as
// written.
TEST_F(TavrinComponent, AFailedRunNeitherNotifiesNorTouchesTheLayout) {
  const std::string text = "[MARK]\r\nOVALMARK_WIDTH=37\r\nMARK0=0,0,1,1\r\n";
  const auto layout = s_dir->write("failed.ini", text);
  int notifications = 0;
  // The callback captures the counter by reference, so the window is destroyed at the end, before
  // the counter goes out of scope.
  const platform::WindowHandle window =
      platform::createMessageWindow([&](std::uint32_t, std::uintptr_t, std::intptr_t) { ++notifications; });
  ComPtr<ITavrin> engine = create();
  LONG status = 0;
  engine->put_Notify(window, 0x8001, &status);
  engine->put_IniFilename(Bstr(layout.string()).get(), &status);
  engine->put_ImageFilename(Bstr((*s_dir / "missing.jpg").string()).get(), &status);
  engine->Run(&status);
  EXPECT_EQ(status, kRunImageNotLoadable);
  EXPECT_EQ(notifications, 0);
  EXPECT_EQ(omr::testing::TempDir::read(layout), text);
  platform::destroyMessageWindow(window);
}

// Before any Run, get_Result succeeds with status 0 and two empty texts rather than reporting an
// error.
TEST_F(TavrinComponent, ResultTextsAreEmptyBeforeAnyRun) {
  ComPtr<ITavrin> engine = create();
  Bstr result;
  Bstr reliability;
  LONG status = -1;
  EXPECT_EQ(engine->get_Result(result.out(), reliability.out(), &status), com::S_OK);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(result.utf8(), "");
  EXPECT_EQ(reliability.utf8(), "");
}

// The read tool runs as a separate process and its whole stdout is compared. Counts come from the
// highest MARK indices: MARK1=1,4 gives questions=2 and choices=5. Keys absent from the file, such
// as the colour minimums and nomarkmin, come out with their defaults.
TEST_F(TavrinComponent, LayoutInfoToolReportsThroughTheEngine) {
  const auto layout = s_dir->write("info.ini",
                                   "[ZEROMARK]\r\nZEROMARK3_X=2300\r\nZEROMARK3_Y=150\r\n[MARK]\r\n"
                                   "MARK0=0,0,1,1,2\r\nMARK1=1,4,1,1,4\r\n[MULTI]\r\nQUESTIONS=1\r\n"
                                   "[SYSTEM]\r\nDPI_X=300\r\nDPI_Y=300\r\n");
  const std::string command = std::string(TAVRIN_READ) + " --layout-info " + layout.string();
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // pclose returns the child's wait status, which is 0 only when the tool exited normally with
  // code 0.
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(output,
            "questions=2\nchoices=5\nmulti_questions=1\nimagearea_count=0\neditor_dpi_x=300\n"
            "editor_dpi_y=300\ncenter3_x=2300\ncenter3_y=150\nnomarkmin_1000=2000\n"
            "nomarkmin_dots=10\nmarkcolormin=120\nzero_mark_color_min=150\nkinds=2,4\n");
}

// A small sheet: marks 1 and 2 along the bottom, mark 3 top left, three questions of four
// choices; question 0 marked on choice 2, question 1 blank, question 2 on choice 4.
struct SmallSheet {
  // Layout text written into the temporary directory.
  std::filesystem::path layout;
  // The page as painted, written as JPEG.
  std::filesystem::path image;
  // The same page turned by 180 degrees; the layout is unchanged, so the engine must detect the
  // turn.
  std::filesystem::path turned;
};

// Paints an 800x600 page of grey 250: dark discs of radius 14 at the mark positions, plus dark
// ovals at MARK1 (question 0, choice index 1) and MARK11 (question 2, choice index 3). Question 1
// stays blank.
SmallSheet writeSmallSheet(const omr::testing::TempDir& dir, bool withMark3 = true) {
  const std::string layout =
      "[ZEROMARK]\r\nZEROMARK1_X=60\r\nZEROMARK1_Y=540\r\nZEROMARK2_X=740\r\nZEROMARK2_Y=540\r\n" +
      std::string(withMark3 ? "ZEROMARK3_X=60\r\nZEROMARK3_Y=60\r\n" : "") + "[MARK]\r\nOVALMARK_WIDTH=21\r\nOVALMARK_HEIGHT=30\r\n"
      "MARK0=0,0,200,150,0\r\nMARK1=0,1,260,150,0\r\nMARK2=0,2,320,150,0\r\nMARK3=0,3,380,150,0\r\n"
      "MARK4=1,0,200,250,2\r\nMARK5=1,1,260,250,2\r\nMARK6=1,2,320,250,2\r\nMARK7=1,3,380,250,2\r\n"
      "MARK8=2,0,200,350,0\r\nMARK9=2,1,260,350,0\r\nMARK10=2,2,320,350,0\r\nMARK11=2,3,380,350,0\r\n"
      "[IMAGEAREA]\r\nIMAGEAREA0=450,100,650,100,650,180,450,180\r\n"
      "IMAGEAREA1=450,200,750,200,750,400,450,400\r\nIMAGEAREA2=100,420,200,420,200,470,100,470\r\n";
  imaging::RgbImage page(800, 600, 250);
  omr::testing::fillDisc(page, {60, 540}, 14, 20);
  omr::testing::fillDisc(page, {740, 540}, 14, 20);
  if (withMark3) omr::testing::fillDisc(page, {60, 60}, 14, 20);
  for (const engine::Point oval : {Point{260, 150}, Point{380, 350}}) {
    // halfWidth 10 and halfHeight 15 cover columns -10..9 and rows -15..14, at most 600 pixels, so
    // the count of 1000 never stops the fill and each ellipse is painted whole, 20 pixels wide.
    omr::testing::fillOval(page, oval, 10, 15, 1000, 40);
  }
  SmallSheet sheet{dir.write("small.ini", layout), dir / "small.jpg", dir / "turned.jpg"};
  EXPECT_TRUE(imaging::writeJpeg(sheet.image, page.view(), 95, 200, 200).ok());
  // The page is turned in place, so the upright file must be written first; afterwards mark 3 lies
  // at the bottom right.
  imaging::rotate180(page);
  EXPECT_TRUE(imaging::writeJpeg(sheet.turned, page.view(), 95, 200, 200).ok());
  return sheet;
}

// One layout reads both images: choices are reported one-based with -1 for a blank, so choice
// indices 1 and 3 and the blank question give "2,-1,4". chk_rotate tells which image was turned.
// Skew is 0 because the marks sit exactly where the layout puts them. Each successful run posts
// one notification.
TEST_F(TavrinComponent, ReadsASheetNotifiesAndWritesBack) {
  const SmallSheet sheet = writeSmallSheet(*s_dir);
  std::vector<std::pair<std::uintptr_t, std::intptr_t>> notifications;
  const platform::WindowHandle window = platform::createMessageWindow(
      [&](std::uint32_t, std::uintptr_t w, std::intptr_t l) { notifications.emplace_back(w, l); });
  ComPtr<ITavrin> engine = create();
  LONG status = 0;
  engine->put_Notify(window, 0x8001, &status);
  engine->put_IniFilename(Bstr(sheet.layout.string()).get(), &status);
  for (const auto& [image, rotated] : {std::pair{sheet.image, 0}, std::pair{sheet.turned, 1}}) {
    engine->put_ImageFilename(Bstr(image.string()).get(), &status);
    engine->Run(&status);
    ASSERT_EQ(status, kRunOk) << image;
    Bstr result;
    Bstr reliability;
    engine->get_Result(result.out(), reliability.out(), &status);
    EXPECT_EQ(result.utf8(), "2,-1,4");
    EXPECT_EQ(reliability.utf8().substr(0, 6), "999.0,");
    EXPECT_EQ(option(*engine, "chk_rotate"), rotated);
    EXPECT_EQ(option(*engine, "get_skew_size"), 0);
  }
  EXPECT_EQ(notifications, (std::vector<std::pair<std::uintptr_t, std::intptr_t>>{{3, 4}, {3, 4}}));
  const std::string written = omr::testing::TempDir::read(sheet.layout);
  // Written back after the runs: the layout's oval width of 21 is now stored as 20, and
  // ZEROMARK_RATE is added.
  EXPECT_NE(written.find("OVALMARK_WIDTH=20\r\n"), std::string::npos);
  EXPECT_NE(written.find("ZEROMARK_RATE=0.5\r\n"), std::string::npos);
  platform::destroyMessageWindow(window);
}

// Without ZEROMARK3 in the layout and without its disc on the page, the reading rests on marks 1
// and 2 alone. The answers are unchanged, while skew and the mark 3 centre report -1 because there
// is nothing to measure.
TEST_F(TavrinComponent, ALayoutWithoutMark3ReadsOnMarks1And2) {
  const SmallSheet sheet = writeSmallSheet(*s_dir, false);
  ComPtr<ITavrin> engine = create();
  LONG status = 0;
  engine->put_IniFilename(Bstr(sheet.layout.string()).get(), &status);
  engine->put_ImageFilename(Bstr(sheet.image.string()).get(), &status);
  engine->Run(&status);
  ASSERT_EQ(status, kRunOk);
  Bstr result;
  Bstr reliability;
  engine->get_Result(result.out(), reliability.out(), &status);
  EXPECT_EQ(result.utf8(), "2,-1,4");
  EXPECT_EQ(option(*engine, "chk_rotate"), 0);
  EXPECT_EQ(option(*engine, "get_skew_size"), -1);
  EXPECT_EQ(option(*engine, "get_center3_x"), -1);
}

TEST_F(TavrinComponent, WritesCutOutsAndATintedDebugImage) {
  const SmallSheet sheet = writeSmallSheet(*s_dir);
  ComPtr<ITavrin> engine = create();
  LONG status = 0;
  engine->put_IniFilename(Bstr(sheet.layout.string()).get(), &status);
  const std::string base = (*s_dir / "cut").string();
  const std::string debug = (*s_dir / "debug.jpg").string();
  LONG ignored = 0;
  // Outputs are configured through put_Options with a string argument; the cut-out name is a base
  // to which _000, _001 and so on are added.
  engine->put_Options(Bstr("set_imagearea_jpeg_file").get(), 0, Bstr(base).get(), &ignored, nullptr, &ignored);
  engine->put_Options(Bstr("set_debug_filename").get(), 0, Bstr(debug).get(), &ignored, nullptr, &ignored);
  engine->put_Options(Bstr("set_imagescale_rate_percent").get(), 100, nullptr, &ignored, nullptr, &ignored);
  engine->put_ImageFilename(Bstr(sheet.image.string()).get(), &status);
  engine->Run(&status);
  ASSERT_EQ(status, kRunOk);

  // At 100 % scale and zero skew each cut-out has the size of its IMAGEAREA rectangle: 650-450 by
  // 180-100 gives 200x80, 750-450 by 400-200 gives 300x200, and 200-100 by 470-420 gives 100x50.
  const std::pair<int, int> sizes[] = {{200, 80}, {300, 200}, {100, 50}};
  for (int n = 0; n < 3; ++n) {
    const auto cut = imaging::decodeImageFile(base + "_00" + std::to_string(n) + ".jpg");
    ASSERT_TRUE(cut) << n;
    EXPECT_EQ(cut->width(), sizes[n].first);
    EXPECT_EQ(cut->height(), sizes[n].second);
  }
  const auto tinted = imaging::decodeImageFile(debug);
  ASSERT_TRUE(tinted);
  // Channel 2 is blue. On the near-white page, pixels the engine examined are tinted so that blue
  // drops below 80, while untouched ones stay near white.
  const auto blue = [&](int x, int y) { return tinted->pixel(x, y)[2]; };
  EXPECT_LT(blue(200, 250), 80);  // a blank oval the sampling looked at
  EXPECT_LT(blue(75, 60), 80);    // beside mark 3, inside the searched discs
  EXPECT_GT(blue(600, 500), 200);  // nowhere the engine looked

  // Unwritable outputs are skipped; the reading still succeeds.
  engine->put_Options(Bstr("set_debug_filename").get(), 0, Bstr("/nonexistent/d.jpg").get(), &ignored, nullptr, &ignored);
  engine->put_Options(Bstr("set_imagearea_jpeg_file").get(), 0, Bstr("/nonexistent/c").get(), &ignored, nullptr, &ignored);
  // No new image is set, so this run reads the same file again with only the output paths changed.
  engine->Run(&status);
  EXPECT_EQ(status, kRunOk);
}

TEST_F(TavrinComponent, ABlankPageIsMarksNotFound) {
  const SmallSheet sheet = writeSmallSheet(*s_dir);
  // Pure white, with no discs at all, so the mark search fails in both orientations.
  imaging::RgbImage blank(800, 600, 255);
  const auto image = *s_dir / "blank.png";
  ASSERT_TRUE(imaging::writePng(image, blank.view()).ok());
  ComPtr<ITavrin> engine = create();
  LONG status = 0;
  engine->put_IniFilename(Bstr(sheet.layout.string()).get(), &status);
  engine->put_ImageFilename(Bstr(image.string()).get(), &status);
  engine->Run(&status);
  EXPECT_EQ(status, kRunMarksNotFound);
  EXPECT_EQ(option(*engine, "chk_rotate"), 1);  // as the last attempt left it
}

TEST_F(TavrinComponent, UnregistrationRemovesTheClassButNotTheRoot) {
  // Runs last within this suite's file order; registers again afterwards for other suites.
  void* library = dlopen(TAVRIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  // Opening an already loaded library returns the same handle, so these are the functions the
  // suite registered with.
  auto unregisterServer = reinterpret_cast<com::DllUnregisterServerFn>(dlsym(library, "DllUnregisterServer"));
  auto registerServer = reinterpret_cast<com::DllRegisterServerFn>(dlsym(library, "DllRegisterServer"));
  ASSERT_EQ(unregisterServer(), com::S_OK);
  const RegistryStore store;
  // Only the class's own keys go; the shared CLSID root stays, and creation by ProgID fails until
  // the server registers again.
  EXPECT_FALSE(store.keyExists(Hive::ClassesRoot, "CLSID\\{654636D5-7F01-4C28-A502-BF6D8425352D}"));
  EXPECT_FALSE(store.keyExists(Hive::ClassesRoot, "TavrinCom.Tavrin.1"));
  EXPECT_TRUE(store.keyExists(Hive::ClassesRoot, "CLSID"));
  ComPtr<ITavrin> engine;
  EXPECT_NE(com::createInstanceByProgId(kTavrinProgId, IID_ITavrin, engine.outVoid()), com::S_OK);
  ASSERT_EQ(registerServer(), com::S_OK);
}

}  // namespace
}  // namespace omr::engine
