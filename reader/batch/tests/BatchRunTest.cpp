/*
 * Drives convert_start end to end against a FakeEngine with scripted prompts. The tests cover what
 * stops a run before the engine is touched, the order of engine calls, and how readings land in
 * the result tables. They also cover how multi-page inputs are split into page files first. The
 * BatchRunTest fixture builds a fresh folder, settings and a one-mark layout for each test;
 * images() registers scans with the engine and lists them as the source, and runOnce runs that
 * source once. Two plain tests check page splitting and output stems on their own.
 */
#include "omr/reader/BatchRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FakeEngine.h"
#include "omr/imaging/Decode.h"
#include "omr/imaging/ScanDensity.h"
#include "omr/imaging/TiffEncode.h"
#include "omr/platform/CodePage.h"
#include "omr/testing/TempDir.h"
#include "omr/reader/InputList.h"
#include "omr/reader/PageSplitting.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/SettingsStore.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;
using testing::FakeEngine;
using testing::FakeImage;
using testing::ScriptedPrompts;

// Each test gets fresh settings, engine, tables and window state, and that state carries over
// between runOnce calls within one test.
class BatchRunTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The process id and the test name keep this folder apart from other tests and other test
    // processes.
    m_dir = fs::temp_directory_path() / ("omr-batch-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_dir);
    platform::RegistryStore store(m_dir / "registry");
    // Settings load from a registry store inside the test folder, so no test sees another's
    // settings.
    ASSERT_TRUE(loadSettings(settings, store, m_dir).ok());
    // The smallest layout used here: one mark and no image areas.
    layout = file("layout.ini", "[MARK]\r\nMARK0=0,0,1,1,0\r\n");
    settings.setText(setting::kIniFile, layout);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // The content "x" is no image; the fake engine answers by path, so only the file's existence
  // matters to the run.
  std::string file(const std::string& name, const std::string& text = "x") {
    std::ofstream(m_dir / name, std::ios::binary) << text;
    return (m_dir / name).string();
  }
  // Image files listed one per line (CR LF), each with a scripted reading.
  void images(const std::vector<std::pair<std::string, FakeImage>>& list) {
    std::string source;
    for (const auto& [name, image] : list) {
      const std::string path = file(name);
      // The path is the engine's key, so a later images() call with the same name replaces its
      // reading.
      engine.images[path] = image;
      source += path + "\r\n";
    }
    settings.setText(setting::kTxtSource, source);
  }
  RunOutcome runOnce(bool reuse = false) {
    // A new source over the engine on every call, so a test can run again after changing settings
    // or images.
    auto source = sequentialImageSource(engine);
    // pause is passed as it stands: empty unless the test sets it.
    BatchRunContext context{prompts, settings, tables, window, run, *source, {}, pause};
    return convert_start(context, reuse);
  }
  std::string path(const std::string& name) const { return (m_dir / name).string(); }

  fs::path m_dir;
  Settings settings;
  std::string layout;
  ScriptedPrompts prompts;
  FakeEngine engine;
  ResultTables tables;
  MainWindowState window;
  RunWideState run;
  std::function<void()> pause;
};

// A PDF is split into its pages before the run; one that is no PDF at all stops the run, named.
TEST_F(BatchRunTest, APdfThatCannotBeSplitStopsTheRun) {
  // The content "x" is no PDF, but the upper-case extension alone makes it one, so the split is
  // tried through the PDF tool and fails.
  settings.setText(setting::kTxtSource, file("scan.PDF"));
  EXPECT_EQ(runOnce(), RunOutcome::NotStarted);
  ASSERT_EQ(prompts.messageTexts().size(), 1u);
  // Only the start of the message is checked: the failure text and the input's path; the
  // splitter's reason follows.
  EXPECT_TRUE(prompts.messageTexts()[0].starts_with("複数ページのファイルをページに分けられませんでした：" + path("scan.PDF")))
      << prompts.messageTexts()[0];
  // Splitting happens before the first engine call, so the failure leaves the engine untouched.
  EXPECT_TRUE(engine.calls.empty());
}

// The pages of a multi-page TIFF are read in page order as if listed one by one, front and back
// in turn in a two-sided run; the page files stay beside it with the page's resolution.
TEST_F(BatchRunTest, AMultiPageTiffIsReadPageByPage) {
  std::vector<imaging::RgbImage> pages;
  // Four pages, 40 to 43 pixels wide and 30 high, white and black in turn, so each page file can
  // be matched to its page by width and colour.
  for (int i = 0; i < 4; ++i) pages.emplace_back(40 + i, 30, static_cast<std::uint8_t>(i % 2 ? 0 : 255));
  std::vector<imaging::RgbView> views;
  for (const auto& page : pages) views.push_back(page.view());
  // The expected pages folder is the one beside the input, m_dir/class-pages.
  const fs::path folder = m_dir / "class-pages";
  std::vector<std::string> expected;
  for (int i = 1; i <= 4; ++i) {
    expected.push_back((folder / ("class-p00" + std::to_string(i) + ".tif")).string());
    FakeImage page;
    page.result = std::to_string(i) + ",1";
    // Each page reads as "i,1", two fields, so its page number shows in the table.
    engine.images[expected.back()] = page;
  }
  images({{"first.jpg", {}}, {"class.tif", {}}});
  // The engine never reads the TIFF itself, only its pages, so its scripted reading is dropped.
  engine.images.erase(path("class.tif"));
  // After the split there are six entries: first.jpg, four pages, first.jpg. That even count suits
  // the two-sided run that kIniFile2 turns on below.
  settings.setText(setting::kTxtSource, path("first.jpg") + "\r\n" + path("class.tif") + "\r\n" + path("first.jpg"));
  settings.setText(setting::kIniFile2, layout);
  // Written over the stand-in file images() made.
  ASSERT_TRUE(imaging::writeTiffPages(m_dir / "class.tif", views, imaging::TiffCoding::BilevelG4, 300));

  // On failure the first message, if any, is printed to show why the run did not complete.
  ASSERT_EQ(runOnce(), RunOutcome::Completed) << (prompts.messageTexts().empty() ? "" : prompts.messageTexts()[0]);
  std::vector<std::string> listed = expected;
  listed.insert(listed.begin(), path("first.jpg"));
  listed.push_back(path("first.jpg"));
  EXPECT_EQ(run.inputFiles, listed);
  EXPECT_EQ(run.inputFileCount, 6);
  // Sheet 2 is pages 2 (front) and 3 (back); sheet 1 is first.jpg and page 1.
  EXPECT_EQ(tables.grid.text(kFirstSheetRow, 0), "first.jpg");
  // With two fields per side, column 0 holds the name, columns 1 and 2 the front's fields, and
  // column 3 the back's first field; so page 3's "3,1" puts "3" there.
  EXPECT_EQ(tables.grid.text(kFirstSheetRow + 1, 0), "class-p002.tif");
  EXPECT_EQ(tables.grid.text(kFirstSheetRow + 1, 3), "3");
  for (int i = 0; i < 4; ++i) {
    const auto page = imaging::decodeImageFile(expected[static_cast<std::size_t>(i)]);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->width(), 40 + i);
    // Bilevel G4 keeps pure white and black, so the first channel of the first pixel is still 255
    // or 0.
    EXPECT_EQ(page->pixel(0, 0)[0], i % 2 ? 0 : 255);
    // The 300 dpi written into the class file carries into every page file.
    EXPECT_EQ(imaging::readScanDensity(expected[static_cast<std::size_t>(i)]).x, 300);
  }
}

// Two class files named alike share the pages folder of the run's output base; each keeps pages of
// its own, named by its output stem.
TEST(PageSplitting, InputsNamedAlikeKeepPagesOfTheirOwn) {
  omr::testing::TempDir dir;
  std::vector<std::string> inputs;
  for (const int width : {40, 50}) {
    // Two inputs both named "a.tif" in different folders, 40 and 50 pixels wide, two pages each.
    const imaging::RgbImage page(width, 30, 255);
    const std::vector<imaging::RgbView> views{page.view(), page.view()};
    const fs::path file = dir / ("class" + std::to_string(width)) / "a.tif";
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(imaging::writeTiffPages(file, views, imaging::TiffCoding::BilevelG4, 300));
    inputs.push_back(file.string());
  }
  // A TIFF split needs no external tool, so an empty tool table is enough; the output base puts
  // both splits into dir/out-pages.
  const auto expanded = expandMultiPageInputs(inputs, (dir / "out").string(), ImageToolCommands({}));
  ASSERT_TRUE(expanded) << expanded.error().message;
  const fs::path folder = dir / "out-pages";
  EXPECT_EQ(*expanded, (std::vector<std::string>{(folder / "a-p001.tif").string(), (folder / "a-p002.tif").string(),
                                                 (folder / "a-2-p001.tif").string(), (folder / "a-2-p002.tif").string()}));
  // The widths show that "a" holds the first input's pages and "a-2" the second's.
  EXPECT_EQ(imaging::decodeImageFile(folder / "a-p001.tif")->width(), 40);
  EXPECT_EQ(imaging::decodeImageFile(folder / "a-2-p001.tif")->width(), 50);
}

TEST_F(BatchRunTest, InputProblemsStopBeforeAnythingIsRead) {
  struct Case {
    std::function<void(BatchRunTest&)> arrange;
    std::string message;
  };
  const std::vector<Case> cases = {
      {[](BatchRunTest& t) { t.settings.setText(setting::kTxtSource, "  "); }, "スキャン画像ファイルを指定してください"},
      {[](BatchRunTest& t) { t.settings.setText(setting::kIniFile, " "); }, "マーク情報ファイルを指定してください"},
      {[](BatchRunTest& t) { t.settings.setText(setting::kIniFile, t.path("none.ini")); },
       "マーク情報ファイルが存在しません：" + path("none.ini")},
      {[](BatchRunTest& t) { t.settings.setText(setting::kTxtSource, t.path("a.jpg") + "\r\n" + t.m_dir.string()); },
       "フォルダ名は指定できません：" + m_dir.string()},
      {[](BatchRunTest& t) { t.settings.setText(setting::kTxtSource, t.path("gone.jpg")); },
       "入力ファイルが存在しません：" + path("gone.jpg")},
      {[](BatchRunTest& t) {
         // A back layout makes the run two-sided, so a single input is an odd count.
         t.settings.setText(setting::kIniFile2, t.layout);
         t.settings.setText(setting::kTxtSource, t.path("a.jpg"));
       },
       "裏表マークシートを処理する場合、入力ファイルの数が偶数である必要があります。"},
      {[](BatchRunTest& t) {
         // Two inputs keep the count even, leaving only the missing back layout to stop the run.
         t.settings.setText(setting::kIniFile2, t.path("back.ini"));
         t.settings.setText(setting::kTxtSource, t.path("a.jpg") + "\r\n" + t.path("a.jpg"));
       },
       "マーク情報ファイルが存在しません：" + path("back.ini")},
      // A layout the engine would misread stops the run, front or back (the cases are the
      // layout check's own tests).
      {[](BatchRunTest& t) { t.settings.setText(setting::kIniFile, t.file("zero.ini", "[MARK]\r\nOVALMARK_WIDTH=0\r\nMARK0=0,0,1,1,0\r\n")); },
       "マーク情報ファイルのOVALMARK_WIDTH=0は大きさとして正しくありません。2～1000の整数で指定してください：" + path("zero.ini")},
      {[](BatchRunTest& t) {
         // The back layout's lines end in CR alone while the front stays valid, so the error names
         // the back's file.
         t.settings.setText(setting::kIniFile2, t.file("cr.ini", "[MARK]\rMARK0=0,0,1,1,0\r"));
         t.settings.setText(setting::kTxtSource, t.path("a.jpg") + "\r\n" + t.path("a.jpg"));
       },
       "マーク情報ファイルの改行コード（CRのみ）は読み取れません。改行をCR LFにして保存してください：" + path("cr.ini")},
      // Every name a result file cannot hold is listed, in one message.
      {[](BatchRunTest& t) {
         // Names with a comma, a newline, a trailing space and a leading space are each reported,
         // while a.jpg between them is not; the newline appears as a marker in the message.
         t.settings.setText(setting::kTxtSource, t.file("山田,太郎.jpg") + "\r\n" + t.path("a.jpg") + "\r\n" +
                                                     t.file("two\nlines.jpg") + "\r\n" + t.file("s.jpg ") + "\r\n" +
                                                     t.file(" lead.jpg"));
       },
       std::string(kUnsafeFileNamesMessage) + "\r\n" + path("山田,太郎.jpg") + "\r\n" + path("two[改行]lines.jpg") +
           "\r\n" + path("s.jpg ") + "\r\n" + path(" lead.jpg")},
  };
  file("a.jpg");
  // Every case starts from a valid single-sided run of a.jpg and changes one thing; prompts are
  // reset so each case's message list holds only its own.
  for (const Case& c : cases) {
    settings.setText(setting::kTxtSource, path("a.jpg"));
    settings.setText(setting::kIniFile, layout);
    settings.setText(setting::kIniFile2, "");
    prompts = ScriptedPrompts{};
    c.arrange(*this);
    // The expected message is streamed on failure to name the case.
    EXPECT_EQ(runOnce(), RunOutcome::NotStarted) << c.message;
    EXPECT_EQ(prompts.messageTexts(), std::vector<std::string>{c.message});
    // The convert button is enabled again after each refused start.
    EXPECT_TRUE(window.cmdConvertEnabled);
  }
  // Checked once, after all cases: no case let any engine call through.
  EXPECT_TRUE(engine.calls.empty());
}

TEST_F(BatchRunTest, ListEntriesAreSplitAtCarriageReturnsOnly) {
  images({{"a.jpg", {}}, {"b.jpg", {}}});
  // An empty leading entry, spaces around a name, a blank line and a missing final CR LF are all
  // accepted; blank entries drop out and names are trimmed.
  settings.setText(setting::kTxtSource, "\r\n  " + path("a.jpg") + " \r\n\r\n" + path("b.jpg"));
  EXPECT_EQ(runOnce(), RunOutcome::Completed);
  EXPECT_EQ(run.inputFiles, (std::vector<std::string>{path("a.jpg"), path("b.jpg")}));
}

TEST_F(BatchRunTest, MakesTheEngineCallsInOrderWithDebugRunAndCutOuts) {
  // Two identical image areas give two cut-outs per scan.
  layout = file("layout.ini", "[MARK]\r\nMARK0=0,0,1,1,0\r\n[IMAGEAREA]\r\nIMAGEAREA0=1,1,5,1,5,5,1,5\r\n"
                              "IMAGEAREA1=1,1,5,1,5,5,1,5\r\n");
  images({{"a.jpg", {}}});
  // The engine reports two areas for this layout, matching the file.
  engine.areaCount[layout] = 2;
  window.chkDebug = true;
  // The answer to the cut-out folder question; without it cut-outs are turned off, as the
  // declining test shows.
  prompts.folderAnswers.push_back(m_dir.string());
  ASSERT_EQ(runOnce(), RunOutcome::Completed);
  const std::string image = path("a.jpg");
  // With debug on, the image runs twice, once with a debug image name and once with it cleared,
  // before any result is fetched. The cut-out base is the scan's path without its extension.
  const std::vector<std::string> expected = {
      "put_IniFilename " + layout,
      "set_nomarkmin_1000 0",
      "set_nomarkmin_dots 10",
      "get_editor_dpi_x -1",
      "set_multi_marked_multiply_1000 2000",
      "get_dpi_x -1 " + image,
      "put_ImageFilename " + image,
      "get_imagearea_count -1",
      "set_imagearea_jpeg_file -1 " + path("a"),
      "set_imagescale_rate_percent 75",
      "set_imagesharpen_rate 30",
      "set_zero_mark_color_min 150",
      "set_debug_filename -1 " + path("debug-a.jpg"),
      "Run",
      "set_debug_filename -1",
      "Run",
      "get_Result",
      "get_markkinds -1",
      "get_marked_counts -1",
      "chk_rotate -1",
      "get_skew_size -1",
      "get_diffzero_x -1",
      "get_diffzero_y -1",
      "get_multi_questions -1",
  };
  EXPECT_EQ(engine.calls, expected);
  // Cut-outs: one index page per area, digital columns in front of rotation and skew.
  EXPECT_TRUE(fs::exists(m_dir / "index_000.html"));
  EXPECT_TRUE(fs::exists(m_dir / "index_001.html"));
  EXPECT_EQ(run.digitalComboEntries, (std::vector<std::string>{"デ1", "デ2"}));
  const TextGrid& grid = tables.grid;
  // The five columns of a plain table plus one digital column per area.
  ASSERT_EQ(grid.cols(), 7);
  EXPECT_EQ(grid.text(0, 3), "デ1");
  EXPECT_EQ(grid.text(0, 4), "デ2");
  EXPECT_EQ(grid.text(0, 6), "歪み");
  // Row 4 is the first sheet row below the header rows.
  EXPECT_EQ(grid.text(4, 0), "a.jpg");
  EXPECT_EQ(run.zeroOffsetX, std::vector<int>{7});
  EXPECT_EQ(prompts.mainStatus.back(), "処理完了: 1件");
  EXPECT_EQ(prompts.beeps, 1);
  EXPECT_TRUE(window.resultPanelVisible);
  EXPECT_TRUE(window.cmdConvertEnabled);
  EXPECT_FALSE(window.cmdStopEnabled);
}

TEST_F(BatchRunTest, ScansSharingABaseNameGetOutputsOfTheirOwn) {
  // Writes over the fixture's layout path, adding one image area, so every scan gets a cut-out.
  file("layout.ini", "[MARK]\r\nMARK0=0,0,1,1,0\r\n[IMAGEAREA]\r\nIMAGEAREA0=1,1,5,1,5,5,1,5\r\n");
  fs::create_directories(m_dir / "class2");
  // Three scans share the base name "a" (two .jpg files in different folders and a .png), and a
  // fourth is named "a-2".
  images({{"a.jpg", {}}, {"class2/a.jpg", {}}, {"a.png", {}}, {"a-2.jpg", {}}});
  engine.areaCount[layout] = 1;
  window.chkDebug = true;
  prompts.folderAnswers.push_back(m_dir.string());
  ASSERT_EQ(runOnce(), RunOutcome::Completed);
  std::vector<std::string> cutOuts, debugImages;
  for (const std::string& call : engine.calls) {
    // 27 and 22 are the lengths of the two call prefixes, so what remains is the path argument.
    if (call.starts_with("set_imagearea_jpeg_file -1 ")) cutOuts.push_back(call.substr(27));
    if (call.starts_with("set_debug_filename -1 ")) debugImages.push_back(fs::path(call.substr(22)).filename().string());
  }
  // "a-2" is a scan's own name, so the second "a" skips it.
  EXPECT_EQ(cutOuts, (std::vector<std::string>{path("a"), path("a-3"), path("a-4"), path("a-2")}));
  EXPECT_EQ(debugImages, (std::vector<std::string>{"debug-a.jpg", "debug-a-3.jpg", "debug-a-4.jpg", "debug-a-2.jpg"}));
  // The index page is stored in CP932 and converted to UTF-8 before it is searched.
  const auto page = platform::cp932ToUtf8(omr::testing::TempDir::read(m_dir / "index_000.html"));
  ASSERT_TRUE(page);
  for (const char* image : {"a_000.jpg", "a-3_000.jpg", "a-4_000.jpg", "a-2_000.jpg"}) {
    // Each scan's cut-out of area 0 is linked as STEM_000.jpg.
    EXPECT_NE(page->find("<img src=\"" + std::string(image) + "\"/>"), std::string::npos) << image;
  }
  // The run state keeps the stem map, keyed by each input's full path.
  EXPECT_EQ(run.outputStems.at(path("class2/a.jpg")), "a-3");
}

TEST(OutputStems, OnlyScansSharingABaseNameAreNumbered) {
  struct Case {
    std::vector<std::string> inputs;
    std::vector<std::string> stems;
  };
  const std::vector<Case> cases = {
      {{"/x/a.jpg", "/x/b.jpg"}, {"a", "b"}},
      {{"/x/a.jpg", "/y/a.jpg", "/x/a.png"}, {"a", "a-2", "a-3"}},
      {{"/x/a.jpg", "/y/a.jpg", "/x/a-2.jpg"}, {"a", "a-3", "a-2"}},
      {{"/x/a.jpg", "/x/a.jpg"}, {"a", "a"}},  // one scan listed twice
  };
  // Only a base name shared by different paths is numbered, in list order, skipping any number
  // that is already a scan's own name. The same path listed twice is one scan and keeps one stem.
  for (const Case& c : cases) {
    const OutputStems stems = outputStemsOf(c.inputs);
    std::vector<std::string> got;
    for (const std::string& input : c.inputs) got.push_back(outputStemOf(stems, input));
    EXPECT_EQ(got, c.stems) << c.inputs[1];
  }
  // An empty map falls back to the base name, keeping inner dots: "c.d".
  EXPECT_EQ(outputStemOf({}, "/z/c.d.jpg"), "c.d");
}

TEST_F(BatchRunTest, DecliningTheCutOutFolderTurnsCutOutsOffForTheRun) {
  images({{"a.jpg", {}}, {"b.jpg", {}}});
  // One area but no scripted folder answer, so the cut-out question is declined.
  engine.areaCount[layout] = 1;
  ASSERT_EQ(runOnce(), RunOutcome::Completed);
  EXPECT_EQ(prompts.askedPrompts.size(), 1u);  // asked once only
  // rfind at position 0 is a prefix test: no cut-out call was made at all.
  for (const std::string& call : engine.calls) EXPECT_EQ(call.rfind("set_imagearea_jpeg_file", 0), std::string::npos);
  EXPECT_EQ(tables.grid.cols(), 5);  // no digital column
  EXPECT_FALSE(fs::exists(m_dir / "index_000.html"));
}

TEST_F(BatchRunTest, ResolutionMismatchIsWarnedOnce) {
  FakeImage low;
  low.imageDpi = 200;
  FakeImage unknown;
  unknown.imageDpi = 0;
  // Two 200-dpi scans against the layout's 300 dpi still give one warning, not two.
  images({{"a.jpg", low}, {"b.jpg", low}, {"c.jpg", unknown}});
  ASSERT_EQ(runOnce(), RunOutcome::Completed);
  EXPECT_EQ(prompts.messageTexts(),
            std::vector<std::string>{"マーク情報ファイルと入力画像ファイルのスキャン解像度が異なります。\r\n\r\n"
                                     "マーク情報ファイル=300dpi  入力画像ファイル=200dpi"});
  // The label shows the last known image resolution.
  EXPECT_EQ(window.lblDPI, "200dpi");
  EXPECT_EQ(run.scanDpi, 300);  // the last image's resolution was unknown
}

TEST_F(BatchRunTest, MarksNotFoundAsksOnceThenSkipsSilently) {
  FakeImage lost;
  // -3 and -2 are the two engine statuses that the messages below name.
  lost.status = -3;
  FakeImage broken;
  broken.status = -2;
  images({{"a.jpg", {}}, {"lost.jpg", lost}, {"broken.jpg", broken}});
  ASSERT_EQ(runOnce(), RunOutcome::Completed);
  // The first failure shows its reason and then the skip question. With no scripted answers the
  // run goes on, and broken.jpg adds no message after that.
  EXPECT_EQ(prompts.messageTexts(),
            (std::vector<std::string>{
                "読取エラーが発生しました：lost.jpg\r\n\r\n基準点ﾏｰｸの読取りに失敗しました。",
                "読取エラーが発生しました：lost.jpg\r\n\r\nエラーを全てスキップして残りの処理を継続しますか？"}));
  const TextGrid& grid = tables.grid;
  // Four header rows and three sheets.
  ASSERT_EQ(grid.rows(), 7);
  // Both failed scans get a light-red name cell and -1 in the first two columns.
  for (const int row : {5, 6}) {
    EXPECT_EQ(grid.color(row, 0), QbColor::LightRed);
    EXPECT_EQ(grid.text(row, 1), "-1");
    EXPECT_EQ(grid.text(row, 2), "-1");
  }
  EXPECT_EQ(grid.text(6, 0), "broken.jpg");
}

// An unreadable scan is not a blank sheet: the prompt and the name cell say why, and the closing
// status counts it, with the double marks whatever the multi-mark setting shows.
TEST_F(BatchRunTest, AnUnreadableScanSaysWhyAndIsCounted) {
  // The multi-mark setting is off, yet double marks are still counted in the closing status.
  settings.setText(setting::kChkMultiMarked, "0");
  FakeImage broken;
  broken.status = -2;
  FakeImage lost;
  lost.status = -3;
  FakeImage doubled;
  // Two questions marked more than once.
  doubled.markedCounts = "2,3";
  images({{"a.jpg", doubled}, {"broken.jpg", broken}, {"lost.jpg", lost}, {"d.jpg", {}}});
  ASSERT_EQ(runOnce(), RunOutcome::Completed);
  EXPECT_EQ(prompts.messageTexts(),
            (std::vector<std::string>{
                "読取エラーが発生しました：broken.jpg\r\n\r\n画像ファイルを読み込めませんでした。",
                "読取エラーが発生しました：broken.jpg\r\n\r\nエラーを全てスキップして残りの処理を継続しますか？"}));
  // Reasons are kept by grid row: broken.jpg is row 5 and lost.jpg row 6.
  EXPECT_EQ(tables.readErrorReasons, (std::map<int, std::string>{{5, "画像ファイルを読み込めませんでした。"},
                                                                 {6, "基準点ﾏｰｸの読取りに失敗しました。"}}));
  // Four sheets, of which two are unreadable and two multi-marked, counting the two doubled
  // questions of a.jpg.
  EXPECT_EQ(prompts.mainStatus.back(), "処理完了: 4件（読取不可 2件、複数ﾏｰｸ 2件）");

  // Sheets without a single mark, unless read turned.
  FakeImage blank;
  blank.result = "-1,-1";
  blank.reliability = "0.0,0.0";
  blank.markedCounts = "0,0";
  FakeImage turned = blank;
  turned.rotated = 1;
  // blank1 and blank2 count as blank sheets; turned.jpg, read rotated, does not.
  images({{"a.jpg", {}}, {"blank1.jpg", blank}, {"blank2.jpg", blank}, {"turned.jpg", turned}});
  ASSERT_EQ(runOnce(), RunOutcome::Completed);
  EXPECT_EQ(prompts.mainStatus.back(), "処理完了: 4件（全問無記入 2件）");

  images({{"a.jpg", {}}});
  ASSERT_EQ(runOnce(), RunOutcome::Completed);
  // A clean run clears the reasons kept from the run before.
  EXPECT_TRUE(tables.readErrorReasons.empty());
  EXPECT_EQ(prompts.mainStatus.back(), "処理完了: 1件");
}

TEST_F(BatchRunTest, AnsweringNoToTheSkipQuestionEndsTheRun) {
  FakeImage broken;
  broken.status = -2;
  images({{"a.jpg", broken}, {"b.jpg", {}}});
  // Ok closes the reason message and No refuses the skip, ending the run.
  prompts.answers = {MessageAnswer::Ok, MessageAnswer::No};  // the reason, then the skip question
  EXPECT_EQ(runOnce(), RunOutcome::Stopped);
  EXPECT_EQ(prompts.mainStatus.back(), "処理中断");
  EXPECT_FALSE(window.resultPanelVisible);
  EXPECT_TRUE(window.cmdConvertEnabled);
  EXPECT_FALSE(window.cmdStopEnabled);
}

TEST_F(BatchRunTest, StopTakesEffectBeforeTheNextImage) {
  images({{"a.jpg", {}}, {"b.jpg", {}}, {"c.jpg", {}}});
  int progress = 0;
  // pause is called as each image is announced; stopping on the second lets that image finish and
  // ends the run before the third.
  pause = [&] {
    if (++progress == 2) window.stopRequested = true;  // pressed while image 2 is announced
  };
  EXPECT_EQ(runOnce(), RunOutcome::Stopped);
  // Four header rows plus the rows of images 1 and 2.
  EXPECT_EQ(tables.grid.rows(), 6);  // images 1 and 2 placed
  // A stopped run leaves the save table empty.
  EXPECT_EQ(tables.saveGrid.rows(), 0);
  EXPECT_EQ(prompts.mainStatus.back(), "処理中断");
  EXPECT_FALSE(window.resultPanelVisible);
}

TEST_F(BatchRunTest, TwoSidedSheetsMergeFrontAndBack) {
  const std::string back = file("back.ini", "[MARK]\r\nMARK0=0,0,1,1,0\r\n");
  // A back layout makes the run two-sided, so the four files form two sheets.
  settings.setText(setting::kIniFile2, back);
  FakeImage front;
  front.result = "1,2,3";
  front.reliability = "5.0,6.0,7.0";
  front.markKinds = "0,0,0";
  front.markedCounts = "1,1,1";
  front.multiQuestions = "1";
  // Dot lists are per question and end up in the reliability save table.
  front.dotLists = {"10,300"};
  FakeImage backSide;
  backSide.result = "4";
  backSide.reliability = "8.0";
  backSide.markKinds = "2";
  backSide.markedCounts = "1";
  backSide.multiQuestions = "0";
  backSide.dotLists = {"200,5,7"};
  FakeImage emptyBack;
  emptyBack.result = "-1";
  emptyBack.reliability = "0.0";
  emptyBack.markKinds = "0";
  images({{"f1.jpg", front}, {"b1.jpg", backSide}, {"f2.jpg", front}, {"b2.jpg", emptyBack}});
  ASSERT_EQ(runOnce(), RunOutcome::Completed);
  const TextGrid& grid = tables.grid;
  // Four header rows and two merged sheets.
  ASSERT_EQ(grid.rows(), 6);
  EXPECT_EQ(grid.text(4, 0), "f1.jpg");
  EXPECT_EQ(grid.text(4, 4), "D");  // the back's question, kind 2
  // The header of front question 1, in column 2.
  EXPECT_EQ(grid.text(0, 2), "*2");
  EXPECT_EQ(grid.text(0, 4), "*4");  // back question 0 shifted by the front's three fields
  EXPECT_EQ(tables.saveReliGrid.text(4, 4), "200,5,7");
  EXPECT_EQ(grid.text(5, 0), "f2.jpg");
  EXPECT_EQ(grid.text(5, 3), "3");  // the empty back leaves the front alone
  // The front's field count is what shifts the back's questions.
  EXPECT_EQ(run.frontFieldCount, 3);
}

// The engine reads a sheet whose third mark lies more than half an oval height off with the
// three-mark mapping; the table shows such a print by a light-red skew cell, on either side.
TEST_F(BatchRunTest, ASkewBeyondHalfAnOvalHeightMarksTheSheetAsDistorted) {
  // Half of 41 is 20.5, so skew 20 is within the limit and 21 beyond it.
  layout = file("layout.ini", "[MARK]\r\nOVALMARK_HEIGHT=41\r\nMARK0=0,0,1,1,0\r\n");
  settings.setText(setting::kIniFile, layout);
  FakeImage within;
  within.skew = 20;
  FakeImage beyond;
  beyond.skew = 21;
  images({{"a.jpg", within}, {"b.jpg", beyond}});
  ASSERT_EQ(runOnce(), RunOutcome::Completed);
  // The skew cell is the table's last column.
  const int skewColumn = tables.grid.cols() - 1;
  EXPECT_EQ(tables.grid.text(4, skewColumn), "20");
  EXPECT_NE(tables.grid.color(4, skewColumn), QbColor::LightRed);
  EXPECT_EQ(tables.grid.color(5, skewColumn), QbColor::LightRed);

  // The same layout as the back turns the run two-sided, so the distorted scan is now the front of
  // the only sheet.
  settings.setText(setting::kIniFile2, layout);
  images({{"f.jpg", beyond}, {"k.jpg", within}});
  ASSERT_EQ(runOnce(), RunOutcome::Completed);
  EXPECT_EQ(tables.grid.color(4, tables.grid.cols() - 1), QbColor::LightRed) << "a distorted front";
}

TEST_F(BatchRunTest, ATwoSidedSheetWithAnUnreadableSideIsOneErrorRowOfItsOwn) {
  settings.setText(setting::kIniFile2, layout);
  FakeImage broken;
  broken.status = -2;
  // Three sheets: a broken front, a broken back, and one with both sides readable.
  images({{"f1.jpg", broken}, {"b1.jpg", {}}, {"f2.jpg", {}}, {"b2.jpg", broken}, {"f3.jpg", {}}, {"b3.jpg", {}}});
  ASSERT_EQ(runOnce(), RunOutcome::Completed);
  const TextGrid& grid = tables.grid;
  // Four header rows plus one row per sheet, whichever side failed.
  ASSERT_EQ(grid.rows(), 7);
  EXPECT_EQ(grid.text(4, 0), "f1.jpg");
  EXPECT_EQ(grid.text(4, 1), "-1");
  EXPECT_EQ(grid.text(5, 0), "f2.jpg");
  EXPECT_EQ(grid.text(5, 1), "-1");
  EXPECT_EQ(grid.color(5, 0), QbColor::LightRed);
  EXPECT_EQ(grid.text(6, 0), "f3.jpg");
  // The readable sheet still shows its reading.
  EXPECT_EQ(grid.text(6, 1), "1");
}

TEST_F(BatchRunTest, ASettingThatIsNotANumberIsReportedAndTheButtonsComeBack) {
  images({{"a.jpg", {}}});
  // A setting that must be a number holds text, so the run fails before any engine call and the
  // buttons are restored.
  settings.setText(setting::kZeroColor, "dark");
  EXPECT_EQ(runOnce(), RunOutcome::Failed);
  EXPECT_EQ(prompts.messageTexts(), std::vector<std::string>{"設定値「ZeroColor」が数値ではありません：dark"});
  EXPECT_TRUE(window.cmdConvertEnabled);
  EXPECT_FALSE(window.cmdStopEnabled);
  EXPECT_TRUE(engine.calls.empty());
}

}  // namespace
}  // namespace omr::reader
