// Making the return images of a scored table with stand-in tools: the converter's arguments per
// image, the status texts, the output folder and names, the PDF of them all, two-sided sheets,
// and what a failing or missing converter leaves.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "DrawnTable.h"
#include "FakeTools.h"
#include "omr/imaging/Encode.h"
#include "omr/reader/ReturnImages.h"
#include "omr/reader/SettingNames.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

using ::testing::ElementsAre;
using testing::FakeTools;
using testing::ScriptedPrompts;
namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

// Questions 1 and 2 plain, 3 and 4 a group worth 2, one digital column. Sheet s1 gets 1 right,
// 2 wrong, the group half and 7 digital points; s2 everything, and was scanned upside down.
ResultTables scoredTable() {
  ResultTables tables = testing::drawnTable({
      {"", "1", "2", "3", "4", "デ1"},
      {"正答入力", "A", " 1 3", "B", "C", ""},
      {"配点入力", "", "", "1", "1", ""},
      {"集計入力", "", "", "(", "2)", ""},
      {"s1.jpg", "A", "2", "B", "X", "7"},
      {"s2.jpg", "A", "1 3", "B", "C", ""},
  });
  tables.grid.setText(5, tables.grid.cols() - 2, "1");
  tables.markDefinitions = {{0, 0, 395, 468, 0}, {1, 0, 100, 498, 0}, {3, 0, 395, 558, 0}};
  tables.imageAreaDefinitions = {{0, {82, 371, 455, 371, 455, 425, 82, 425}}};
  return tables;
}

// The images a binder call was given: the arguments after the output file.
Arguments boundImages(const FakeTools::Call& call) {
  const auto output = std::find(call.arguments.begin(), call.arguments.end(), "-o");
  if (output == call.arguments.end() || output + 1 == call.arguments.end()) return {};
  return Arguments(output + 2, call.arguments.end());
}

std::vector<std::string> fileNamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class ReturnImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_settings.setChecked(setting::kChkFeedbackMaruBatsu, true);
    m_settings.setChecked(setting::kChkFeedbackAnswer, true);
    m_settings.setChecked(setting::kChkFeedbackScore, true);
    m_settings.setChecked(setting::kChkFeedbackRename, true);
    m_settings.setText(setting::kTxtFeedbackResize, "30");
    m_layout = m_fake.folder("layout") / "sheet.ini";
    std::ofstream(m_layout) << "[FEEDBACK]\r\nSCORE_X=631\r\nSCORE_Y=375\r\n";
  }
  // A small real JPEG (whatever the name says): the stand-in converter copies it, and the copy
  // must decode whole to count as made.
  fs::path scan(const std::string& name) {
    const auto path = m_fake.folder("scans") / name;
    const imaging::RgbImage image(40, 30, static_cast<std::uint8_t>(name.size() * 10));
    EXPECT_TRUE(imaging::writeJpeg(path, image.view(), 90));
    return path;
  }
  ReturnImagesMade make(const std::vector<fs::path>& scans, bool twoSided = false) {
    ReturnImageRun run;
    for (const fs::path& s : scans) run.inputFiles.push_back(s.string());
    run.twoSided = twoSided;
    run.frontQuestionCount = 2;
    run.frontImageAreaCount = 1;
    ReturnImagesContext context{m_prompts, m_settings, m_tables, m_tools, run, m_layout};
    const std::vector<SheetScore> sheets = scoreFile(m_tables, m_prompts).sheets;
    return makeReturnImages(context, m_out, "exam", sheets);
  }

  FakeTools m_fake;
  ScriptedPrompts m_prompts;
  Settings m_settings;
  ResultTables m_tables = scoredTable();
  ImageTools m_tools{m_prompts, {m_fake.programFolder(), {}, kToolWaitLimit}};
  fs::path m_layout;
  fs::path m_out = m_fake.folder("results");
};

TEST_F(ReturnImagesTest, OneImagePerScanAndOnePdfOfThemAll) {
  const fs::path s1 = scan("s1.jpg");
  const fs::path s2 = scan("s2.bmp");
  const ReturnImagesMade made = make({s1, s2});

  const fs::path folder = m_out / "exam-返却";
  EXPECT_EQ(made.folder, folder);
  EXPECT_THAT(made.images, ElementsAre((folder / "s1.jpg").string(), (folder / "s2.jpg").string()));
  EXPECT_EQ(made.pdf, (folder / "exam.pdf").string());
  EXPECT_TRUE(made.openRenaming);
  EXPECT_EQ(omr::testing::TempDir::read(folder / "s2.jpg"), omr::testing::TempDir::read(s2));
  EXPECT_THAT(made.problems, ::testing::IsEmpty());
  EXPECT_THAT(m_prompts.messages, ::testing::IsEmpty());

  const auto calls = m_fake.calls();
  ASSERT_EQ(calls.size(), 3u);
  const Arguments pen = {
      "-stroke",    "red", "-strokewidth", "2",        "-font", "MS-Mincho-&-MS-PMincho",
      "-pointsize", "60",  "-type",        "TrueColor"};
  Arguments first = pen;
  for (const char* argument :
       {"-annotate", "+245+493", "○A", "-annotate", "+-50+523", "×13", "-annotate", "+245+583",
        "△C", "-annotate", "+62+436", "7", "-pointsize", "70", "-annotate", "+631+445", "9点",
        "-resize", "30%"}) {
    first.push_back(argument);
  }
  first.push_back(s1.string());
  // The converter writes beside the return image; only a whole image takes the name.
  const fs::path written = calls[0].arguments.back();
  EXPECT_EQ(written.parent_path(), folder);
  EXPECT_EQ(written.extension(), ".jpg");
  EXPECT_EQ(Arguments(calls[0].arguments.begin(), calls[0].arguments.end() - 1), first);
  EXPECT_THAT(Arguments(calls[1].arguments.begin(), calls[1].arguments.begin() + 3),
              ElementsAre("-rotate", "+180", "-stroke"));
  EXPECT_EQ(calls[2].tool, "img2pdf");
  EXPECT_THAT(boundImages(calls[2]), ElementsAre(made.images[0], made.images[1]));
  EXPECT_THAT(Arguments(calls[2].arguments.begin(), calls[2].arguments.begin() + 3),
              ElementsAre("-s", "90dpi", "-o"));

  EXPECT_THAT(m_prompts.resultPanelStatus,
              ElementsAre("処理中：" + s1.string(), "変換が正常終了しました。",
                          "処理中：" + s2.string(), "変換が正常終了しました。"));
  EXPECT_EQ(m_prompts.mainStatus.back(), "処理中... しばらくお待ち下さい...");
}

TEST_F(ReturnImagesTest, TwoSidedSheetsGiveAFrontAndABackImage) {
  m_tables.grid.removeRow(5);
  const ReturnImagesMade made = make({scan("front.jpg"), scan("back.jpg")}, true);
  EXPECT_THAT(made.images, ElementsAre((made.folder / "front.jpg").string(),
                                       (made.folder / "back.jpg").string()));
  const auto calls = m_fake.calls();
  ASSERT_EQ(calls.size(), 3u);
  // Questions 1 and 2 are on the front with the digital score; the group's mark on the back.
  const auto has = [](const Arguments& arguments, const std::string& text) {
    return std::find(arguments.begin(), arguments.end(), text) != arguments.end();
  };
  EXPECT_TRUE(has(calls[0].arguments, "○A") && has(calls[0].arguments, "7"));
  EXPECT_FALSE(has(calls[0].arguments, "△C"));
  EXPECT_TRUE(has(calls[1].arguments, "△C"));
  EXPECT_FALSE(has(calls[1].arguments, "○A") || has(calls[1].arguments, "7"));
  EXPECT_TRUE(has(calls[0].arguments, "9点") && has(calls[1].arguments, "9点"));
}

TEST_F(ReturnImagesTest, AFailedConversionLeavesNoImageAndNoPdf) {
  const fs::path folder = m_fake.folder("results/exam-返却");
  std::ofstream(folder / "s1.jpg") << "last time's";
  std::ofstream(folder / "exam.pdf") << "last time's";
  m_fake.setTool("convert", "exit 1");
  const fs::path s1 = scan("s1.jpg");
  const ReturnImagesMade made = make({s1});  // and no scan for the second sheet
  EXPECT_THAT(made.images, ElementsAre("", ""));
  EXPECT_EQ(made.pdf, "");
  EXPECT_FALSE(fs::exists(folder / "s1.jpg"));
  EXPECT_TRUE(fs::exists(folder / "exam.pdf")) << "no binding, nothing to replace";
  EXPECT_THAT(m_prompts.resultPanelStatus,
              ElementsAre("処理中：" + s1.string(), "変換に失敗しました。"));
  EXPECT_EQ(m_fake.calls().size(), 1u);
  EXPECT_EQ(made.problems.size(), 3u) << "two images and the PDF";
}

// A full disk: the converter cuts the second image short yet exits with 0, and the binder
// writes an empty PDF. Neither counts as made, nothing half-written is left under their names,
// and one warning names both.
TEST_F(ReturnImagesTest, CutShortImagesAndAnEmptyPdfAreNotMadeAndAreReported) {
  const fs::path s1 = scan("s1.jpg");
  const fs::path s2 = scan("s2.jpg");
  m_fake.setTool("convert", std::string(FakeTools::kConverterPaths) +
                                R"(case "$src" in *s2.jpg) head -c 100 "$src" > "$dst";; )"
                                R"(*) cp "$src" "$dst";; esac)");
  m_fake.setTool("img2pdf", std::string(FakeTools::kPdfTarget) + R"(: > "$pdf")");
  const ReturnImagesMade made = make({s1, s2});
  EXPECT_THAT(made.images, ElementsAre((made.folder / "s1.jpg").string(), ""));
  EXPECT_EQ(made.pdf, "");
  EXPECT_THAT(fileNamesIn(made.folder), ElementsAre("s1.jpg"));
  EXPECT_EQ(m_prompts.resultPanelStatus.back(), "変換に失敗しました。");
  ASSERT_EQ(made.problems.size(), 2u);
  EXPECT_TRUE(made.problems[0].starts_with(s2.string() + ": ")) << made.problems[0];
  EXPECT_TRUE(made.problems[1].starts_with((made.folder / "exam.pdf").string() + ": "))
      << made.problems[1];
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  EXPECT_EQ(m_prompts.messages[0].text, "返却画像を作成できませんでした。\r\n" +
                                            made.problems[0] + "\r\n" + made.problems[1]);
}

// The same base name again: the PDF holds this run's students only, not last run's images that
// are still in the folder.
TEST_F(ReturnImagesTest, ThePdfBindsExactlyThisRunsImagesInOrder) {
  make({scan("s1.jpg"), scan("s2.jpg")});
  m_tables.grid.removeRow(5);
  const ReturnImagesMade made = make({scan("t1.jpg")});
  EXPECT_THAT(fileNamesIn(made.folder), ElementsAre("exam.pdf", "s1.jpg", "s2.jpg", "t1.jpg"));
  const auto calls = m_fake.calls();
  ASSERT_EQ(calls.back().tool, "img2pdf");
  EXPECT_THAT(boundImages(calls.back()), ElementsAre((made.folder / "t1.jpg").string()));
  EXPECT_EQ(made.pdf, (made.folder / "exam.pdf").string());
}

TEST_F(ReturnImagesTest, AConverterThatCannotStartKeepsTheProcessingText) {
  m_fake.breakTool("convert");
  const fs::path s1 = scan("s1.jpg");
  const fs::path s2 = scan("s2.jpg");
  EXPECT_THAT(make({s1, s2}).images, ElementsAre("", ""));
  EXPECT_THAT(m_prompts.resultPanelStatus,
              ElementsAre("処理中：" + s1.string(), "処理中：" + s2.string()));
}

TEST_F(ReturnImagesTest, AScanInTheOutputFolderIsNeverReplaced) {
  const fs::path folder = m_fake.folder("results/exam-返却");
  std::ofstream(folder / "s1.jpg") << "the scan";
  const ReturnImagesMade made = make({folder / "s1.jpg", scan("s2.jpg")});
  EXPECT_THAT(made.images, ElementsAre("", (folder / "s2.jpg").string()));
  EXPECT_EQ(omr::testing::TempDir::read(folder / "s1.jpg"), "the scan");
  EXPECT_EQ(m_fake.calls().size(), 2u) << "one conversion and the PDF";
}

}  // namespace
}  // namespace omr::reader
