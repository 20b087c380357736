// Input preparation over stand-in tools: PDF extraction and conversion, rotation, what enters the
// image list, and the dialogs and drops that fill it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "FakeTools.h"
#include "omr/reader/ConfirmOverwrite.h"
#include "omr/reader/ImageList.h"
#include "omr/reader/InputDialogs.h"
#include "omr/reader/InputPreparation.h"
#include "omr/reader/SettingNames.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

using ::testing::ElementsAre;
using testing::FakeTools;
using ::testing::IsEmpty;
using testing::ScriptedPrompts;
namespace fs = std::filesystem;

// Builds image list text: each path followed by CRLF, the last one included, the form
// appendToImageList produces.
std::string lines(std::initializer_list<fs::path> paths) {
  std::string text;
  for (const fs::path& path : paths) text += path.string() + "\r\n";
  return text;
}

// Sorted so comparisons do not depend on directory iteration order.
std::vector<std::string> fileNamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Members are built in declaration order, so m_tools and m_context come after the fake, prompts
// and settings they are handed; moving them up would pass references to unbuilt members.
class InputPreparationTest : public ::testing::Test {
 protected:
  // $4 in the fake extractor is its fourth argument, the output prefix, so a.pdf with prefix a
  // yields a-000.ppm, a-001.pbm and a-002.jpg, each holding "img".
  InputPreparationTest() {
    // This value leaves PDF pages unrotated; the rotation test replaces it with 90. The -90 below
    // is the angle rotateImages passes to the converter.
    m_settings.setText(setting::kComboRotateAngle, "なし");
    m_settings.setText(setting::kComboImageRotate, "-90");
    // The extractor leaves one file of each kind the real one writes.
    m_fake.setTool("pdfimages", R"(for n in 000.ppm 001.pbm 002.jpg; do echo img > "$4-$n"; done)");
  }
  // Each file holds its own name, so reading it back shows whether preparation left it untouched.
  fs::path file(const fs::path& folder, const std::string& name) {
    std::ofstream(folder / name) << name;
    return folder / name;
  }
  const std::string& imageList() const { return m_settings.text(setting::kTxtSource); }

  FakeTools m_fake;
  ScriptedPrompts m_prompts;
  Settings m_settings;
  // No converter configuration folder is given for these runs.
  ImageTools m_tools{m_prompts, {m_fake.programFolder(), {}, kToolWaitLimit}};
  PreparationContext m_context{m_prompts, m_settings, m_tools};
  fs::path m_out = m_fake.folder("out");
  fs::path m_in = m_fake.folder("in");
};

// Only the PDF's own pages are converted, moved and listed: the user's files in the output
// folder stay as they were, even those whose names look like pages.
TEST_F(InputPreparationTest, PdfImagesBecomeJpegsInTheListAndNothingElseIsTouched) {
  file(m_out, "b-000.jpg");
  file(m_out, "data-7.jpg");    // holds "a-"
  file(m_out, "mydata-1.pbm");  // holds "a-" and is a raw page's kind
  file(m_out, "a-000.jpg");     // a page of an earlier run of the same PDF: replaced
  // a.pdf extracts to prefix a, so only a-000 to a-002 belong to this run; the other files share
  // parts of that pattern but must stay.
  ASSERT_TRUE(convertPdfFiles(m_context, {file(m_in, "a.pdf")}, m_out.string()));
  // The three pages are listed in page order, all as .jpg: the .ppm and .pbm were converted, and
  // the .jpg was moved.
  EXPECT_EQ(imageList(), lines({m_out / "a-000.jpg", m_out / "a-001.jpg", m_out / "a-002.jpg"}));
  EXPECT_THAT(fileNamesIn(m_out), ElementsAre("a-000.jpg", "a-001.jpg", "a-002.jpg", "b-000.jpg",
                                              "data-7.jpg", "mydata-1.pbm"));
  EXPECT_EQ(omr::testing::TempDir::read(m_out / "mydata-1.pbm"), "mydata-1.pbm");
  // The earlier a-000.jpg was replaced by the converted page, which holds the extractor's "img"
  // line.
  EXPECT_EQ(omr::testing::TempDir::read(m_out / "a-000.jpg"), "img\n");
  const auto calls = m_fake.calls();
  ASSERT_EQ(calls.size(), 3u);  // extraction, then the .pbm and the .ppm page
  // The .pbm is converted before the .ppm even though a-000 is numbered lower; the .jpg needs no
  // tool call.
  EXPECT_EQ(fs::path(calls[1].arguments[0]).filename(), "a-001.pbm");
  EXPECT_EQ(fs::path(calls[2].arguments[0]).filename(), "a-000.ppm");
  EXPECT_EQ(m_prompts.mainStatus.back(), "変換が正常終了しました。");
}

TEST_F(InputPreparationTest, PdfImagesAreTurnedIntoJpegFilesWhenARotationIsSet) {
  // With an angle set, every page ends up as .jpeg through one extra rotation call each.
  m_settings.setText(setting::kComboRotateAngle, "90");
  ASSERT_TRUE(convertPdfFiles(m_context, {file(m_in, "a.pdf")}, m_out.string()));
  EXPECT_EQ(imageList(), lines({m_out / "a-000.jpeg", m_out / "a-001.jpeg", m_out / "a-002.jpeg"}));
  EXPECT_THAT(fileNamesIn(m_out), ElementsAre("a-000.jpeg", "a-001.jpeg", "a-002.jpeg"));
  const auto calls = m_fake.calls();
  ASSERT_EQ(calls.size(), 6u);  // extraction, .pbm, .ppm, three rotations
  // Everything happens in a private folder inside the output folder, removed afterwards.
  const fs::path work = fs::path(calls[0].arguments[3]).parent_path();
  // The prefix's folder lies directly inside m_out and is removed after the run.
  EXPECT_EQ(work.parent_path(), m_out);
  EXPECT_FALSE(fs::exists(work));
  // Page conversion takes just the input and output paths, both inside the work folder.
  EXPECT_THAT(calls[1].arguments, ElementsAre((work / "a-001.pbm").string(),
                                              (work / "a-001.jpg").string()));
  // PDF page rotation passes no -auto-orient, unlike rotateImages; rotations go in page order from
  // a-000.
  EXPECT_THAT(calls[3].arguments, ElementsAre("-rotate", "90", (work / "a-000.jpg").string(),
                                              (work / "a-000.jpeg").string()));
}

TEST_F(InputPreparationTest, AConversionThatFailsKeepsItsSourceButTheStepsGoOn) {
  // A converter that starts but exits 1 leaves the .ppm and .pbm unlisted in the output folder;
  // the .jpg, which needs no conversion, is still moved and listed, and the call returns true.
  m_fake.setTool("convert", "exit 1");
  ASSERT_TRUE(convertPdfFiles(m_context, {file(m_in, "a.pdf")}, m_out.string()));
  EXPECT_EQ(imageList(), lines({m_out / "a-002.jpg"}));
  EXPECT_THAT(fileNamesIn(m_out), ElementsAre("a-000.ppm", "a-001.pbm", "a-002.jpg"));
}

TEST_F(InputPreparationTest, AToolThatCannotStartStopsThePdfLoop) {
  const auto first = file(m_in, "a.pdf");
  const auto second = file(m_in, "b.pdf");
  // The converter cannot start, so the first page conversion of a.pdf ends the whole loop: nothing
  // is listed and false is returned.
  m_fake.breakTool("convert");
  EXPECT_FALSE(convertPdfFiles(m_context, {first, second}, m_out.string()));
  EXPECT_THAT(imageList(), IsEmpty());
  EXPECT_EQ(m_fake.calls().size(), 1u);  // b.pdf was never opened
  EXPECT_EQ(m_prompts.mainStatus.back(), "変換に失敗しました。");
}

TEST_F(InputPreparationTest, RotationListsExactLowerCaseExtensionsWithRInTheBaseName) {
  // rotateImages lists the output folder's files with -R in the base name and a lower-case
  // extension, not just this run's outputs; plain.jpg has no -R and is left out.
  file(m_out, "old-R.gif");  // left by an earlier rotation: listed again
  file(m_out, "plain.jpg");
  const std::vector<std::string> images = {file(m_in, "scan.jpg"), file(m_in, "scan.JPG"),
                                           file(m_in, "photo.png")};
  ASSERT_TRUE(rotateImages(m_context, images, m_out.string()));
  // scan.JPG keeps its upper-case extension when rotated, so scan-R.JPG is written but left off
  // the list.
  EXPECT_TRUE(fs::exists(m_out / "scan-R.JPG"));
  EXPECT_EQ(imageList(), lines({m_out / "old-R.gif", m_out / "photo-R.png", m_out / "scan-R.jpg"}));
  const auto calls = m_fake.calls();
  ASSERT_EQ(calls.size(), 3u);
  // One rotation call per image, in the given order, with -auto-orient after the angle from
  // kComboImageRotate.
  EXPECT_THAT(calls[1].arguments, ElementsAre("-rotate", "-90", "-auto-orient", images[1],
                                              (m_out / "scan-R.JPG").string()));
  // Rotation ends with its own success text, not the conversion one.
  EXPECT_EQ(m_prompts.mainStatus.back(), "処理が正常終了しました。");
}

TEST_F(InputPreparationTest, ARotationThatCannotStartStopsBeforeAnythingIsListed) {
  // This earlier -R file would be listed after a success; a start failure stops before anything is
  // listed.
  file(m_out, "old-R.jpg");
  m_fake.breakTool("convert");
  EXPECT_FALSE(rotateImages(m_context, {file(m_in, "a.jpg"), file(m_in, "b.jpg")}, m_out.string()));
  EXPECT_THAT(imageList(), IsEmpty());
  EXPECT_EQ(m_prompts.mainStatus.back(), "処理に失敗しました。");
}

TEST_F(InputPreparationTest, DialogsTakeFilesInNameOrderAndCancellingChangesNothing) {
  const auto a = file(m_in, "a.pdf");
  const auto b = file(m_in, "b.pdf");
  // The file dialog returns b then a; the extractor still sees a first because chosen files are
  // sorted by name.
  m_prompts.openAnswers = {{b, a}, {b, a}};  // b clicked first
  m_prompts.folderAnswers = {std::nullopt, m_out.string()};
  chooseAndConvertPdfFiles(m_context);  // folder dialog cancelled
  // Cancelling the folder dialog runs no tool.
  EXPECT_TRUE(m_fake.calls().empty());
  chooseAndConvertPdfFiles(m_context);
  const auto calls = m_fake.calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].arguments[2], a.string());
  EXPECT_THAT(m_prompts.askedPrompts,
              ElementsAre("PDFファイルを選択してください (複数選択可)",
                          "JPEG画像を出力するフォルダを選択してください。",
                          "PDFファイルを選択してください (複数選択可)",
                          "JPEG画像を出力するフォルダを選択してください。"));

  // openAnswers is used up, so both of these dialogs count as cancelled: each adds one prompt and
  // does nothing more.
  chooseAndRotateImages(m_context);  // no answer: the file dialog was cancelled
  openScanImages(m_prompts, m_settings);
  EXPECT_EQ(m_prompts.askedPrompts.size(), 6u);
}

TEST_F(InputPreparationTest, LayoutDialogsReplaceTheirBox) {
  m_prompts.openAnswers = {{"/l/front.ini"}, {"/l/back.ini"}};
  // The flag picks the box: false writes kIniFile and true writes kIniFile2, each replacing what
  // was there.
  openLayoutFile(m_prompts, m_settings, false);
  openLayoutFile(m_prompts, m_settings, true);
  openLayoutFile(m_prompts, m_settings, true);  // cancelled
  EXPECT_EQ(m_settings.text(setting::kIniFile), "/l/front.ini");
  EXPECT_EQ(m_settings.text(setting::kIniFile2), "/l/back.ini");
  // Only the second-sheet dialog uses the second-sheet prompt.
  EXPECT_EQ(m_prompts.askedPrompts[1], "マーク情報ファイル（2枚目）を選択してください");
}

TEST(ImageList, EntriesAreAppendedWithLineEndsAndNeverRunIntoTheLastLine) {
  struct Case {
    std::string before;
    std::string after;
  };
  // A missing final CRLF is added before the new entries, and an existing one is not doubled.
  for (const Case& c : {Case{"", "x\r\ny\r\n"}, Case{"/a.jpg", "/a.jpg\r\nx\r\ny\r\n"},
                        Case{"/a.jpg\r\n", "/a.jpg\r\nx\r\ny\r\n"}}) {
    Settings settings;
    settings.setText(setting::kTxtSource, c.before);
    appendToImageList(settings, {"x", "y"});
    EXPECT_EQ(settings.text(setting::kTxtSource), c.after) << c.before;
  }
}

TEST_F(InputPreparationTest, ChosenScansAreListedInNameOrder) {
  // Chosen scans are listed sorted by path, not in the order the dialog returned them.
  m_prompts.openAnswers = {{"/s/c.jpg", "/s/a.JPG", "/s/b.png"}};
  openScanImages(m_prompts, m_settings);
  EXPECT_EQ(imageList(), lines({"/s/a.JPG", "/s/b.png", "/s/c.jpg"}));
}

TEST(ImageList, DroppedFoldersGiveTheFilesDirectlyInsideByName) {
  omr::testing::TempDir dir;
  fs::create_directories(dir / "scans" / "sub");
  // a.txt is listed though it is not an image; sub/c.jpg and the sub folder are not, since only
  // files directly inside count.
  for (const char* name : {"scans/b.jpg", "scans/a.txt", "scans/sub/c.jpg", "z.jpg"}) {
    dir.write(name, "x");
  }
  Settings settings;
  // The dropped items keep their order (z before the folder).
  dropOnImageList(settings, {std::nullopt, {(dir / "z.jpg").string(), (dir / "scans").string()}});
  EXPECT_EQ(settings.text(setting::kTxtSource),
            lines({dir / "z.jpg", dir / "scans" / "a.txt", dir / "scans" / "b.jpg"}));
  // Text dropped with no paths is appended as one more line.
  dropOnImageList(settings, {"typed text", {}});
  EXPECT_TRUE(settings.text(setting::kTxtSource).ends_with("b.jpg\r\ntyped text\r\n"));

  // A layout box takes only the first dropped file; dropped text replaces it the same way.
  dropOnLayoutBox(settings, setting::kIniFile, {std::nullopt, {"/l/1.ini", "/l/2.ini"}});
  EXPECT_EQ(settings.text(setting::kIniFile), "/l/1.ini");
  dropOnLayoutBox(settings, setting::kIniFile, {"/typed.ini", {}});
  EXPECT_EQ(settings.text(setting::kIniFile), "/typed.ini");
}

TEST(ConfirmOverwrite, AsksOnlyForAnExistingFile) {
  omr::testing::TempDir dir;
  const std::string existing = dir.write("結果.csv", "x").string();
  ScriptedPrompts prompts;
  prompts.answers = {MessageAnswer::No, MessageAnswer::Yes};
  // A path that does not exist gives true without asking.
  EXPECT_TRUE(confirmOverwrite(prompts, (dir / "new.csv").string()));
  EXPECT_TRUE(prompts.messages.empty());
  // Answers are used in turn: No gives false, then Yes gives true.
  EXPECT_FALSE(confirmOverwrite(prompts, existing));
  EXPECT_TRUE(confirmOverwrite(prompts, existing));
  ASSERT_EQ(prompts.messages.size(), 2u);
  // The message is the path, a CRLF and the overwrite question, shown as a Yes/No warning.
  EXPECT_EQ(prompts.messages[0].text, existing + "\r\nは既に存在します。上書きしますか？");
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(prompts.messages[0].buttons, MessageButtons::YesNo);
}

}  // namespace
}  // namespace omr::reader
