// Renaming scans by their readings: names from the pattern, two-sided names, the log, the PDFs of
// return images, and every way the operation stops.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "FakeTools.h"
#include "omr/platform/CodePage.h"
#include "omr/reader/RenameImages.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/SettingNames.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

using ::testing::ElementsAre;
using testing::FakeTools;
using ::testing::IsEmpty;
using testing::ScriptedPrompts;
namespace fs = std::filesystem;

// Sorted, so that ElementsAre checks do not depend on the order in which the directory is listed.
std::vector<std::string> fileNamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Scans are written to m_in, copies go to m_out and the log to m_work; the two scripted folder
// answers let a test call rename twice without refilling them, as the later-copy test does.
class RenameImagesTest : public ::testing::Test {
 protected:
  // m_out is already set here because members are initialised before the constructor body runs.
  RenameImagesTest() : m_grid(4, 4) { m_prompts.folderAnswers = {m_out.string(), m_out.string()}; }

  // One sheet row per entry: column 0 the image file name, then the readings.
  void sheets(const std::vector<std::vector<std::string>>& rows) {
    // Rows above kFirstSheetRow are left as they are, and cells beyond an entry's length stay
    // untouched, so short entries leave later columns empty.
    m_grid.setRows(kFirstSheetRow + static_cast<int>(rows.size()));
    for (std::size_t k = 0; k < rows.size(); ++k) {
      for (std::size_t c = 0; c < rows[k].size(); ++c) {
        m_grid.setText(kFirstSheetRow + static_cast<int>(k), static_cast<int>(c), rows[k][c]);
      }
    }
  }
  // Each scan holds its own name as its content, so reading a copy shows which source it came
  // from. The input file count is the number of scans, which in two-sided runs is twice the number
  // of sheet rows.
  std::vector<std::string> scans(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) {
      std::ofstream(m_in / name) << name;
      paths.push_back((m_in / name).string());
    }
    m_run.inputFileCount = static_cast<int>(names.size());
    return paths;
  }
  RenameOutcome rename(const std::string& pattern, const std::vector<std::string>& sources,
                       bool returnImages = false, const std::string& prefix = "",
                       const std::string& postfix = "") {
    // A fresh context on each call; the log opener only records the path, so m_opened tells
    // whether the log would have been shown.
    RenameContext context{
        m_prompts, m_settings, m_grid, m_run, m_work, m_tools, [this](const fs::path& log) {
          m_opened.push_back(log);
        }};
    return RenameImages(context, {pattern, prefix, postfix}, sources, returnImages);
  }
  // The log is read as CP932 and every line must end in CRLF: text left after the last CRLF fails
  // the check. A log that does not convert gives no lines and a failure.
  std::vector<std::string> logLines() const {
    const auto text = platform::cp932ToUtf8(omr::testing::TempDir::read(m_work / "log.txt"));
    EXPECT_TRUE(text);
    std::vector<std::string> lines;
    std::string rest = text ? *text : "";
    for (std::size_t end; (end = rest.find("\r\n")) != std::string::npos; rest.erase(0, end + 2)) {
      lines.push_back(rest.substr(0, end));
    }
    EXPECT_EQ(rest, "");
    return lines;
  }
  // The expected log line is the full source path, " -> ", then the full output path.
  std::string logLine(const std::string& source, const std::string& name) const {
    return (m_in / source).string() + " -> " + (m_out / name).string();
  }

  // m_fake is declared before m_tools and the folders, and members are built in declaration order,
  // so its program folder and folders exist when those are built.
  FakeTools m_fake;
  ScriptedPrompts m_prompts;
  Settings m_settings;
  TextGrid m_grid;
  RenameRun m_run;
  ImageTools m_tools{m_prompts, {m_fake.programFolder(), {}, kToolWaitLimit}};
  fs::path m_in = m_fake.folder("scans");
  fs::path m_out = m_fake.folder("renamed");
  fs::path m_work = m_fake.folder("ovalyn");
  std::vector<fs::path> m_opened;
};

// With the pattern "1,2,--,0", columns 1 and 2 give "1234" and "A", "--" is literal text and
// column 0 gives the scan's name, in the pattern's order.
TEST_F(RenameImagesTest, NamesAreBuiltFromColumnsAndLiteralPieces) {
  sheets({{"scan001.jpg", "1234", "A"}, {"scan002.jpg", "5678", "B"}});
  const auto sources = scans({"scan001.jpg", "scan002.jpg"});
  EXPECT_EQ(rename("1,2,--,0", sources), RenameOutcome::Completed);
  EXPECT_THAT(fileNamesIn(m_out), ElementsAre("1234A--scan001.jpg", "5678B--scan002.jpg"));
  EXPECT_EQ(omr::testing::TempDir::read(m_out / "1234A--scan001.jpg"), "scan001.jpg");
  EXPECT_THAT(logLines(), ElementsAre(logLine("scan001.jpg", "1234A--scan001.jpg"),
                                      logLine("scan002.jpg", "5678B--scan002.jpg")));
  EXPECT_THAT(m_opened, ElementsAre(m_work / "log.txt"));
  EXPECT_THAT(m_prompts.askedPrompts, ElementsAre("出力先フォルダを選択してください。"));
  // The sources are as they were.
  EXPECT_THAT(fileNamesIn(m_in), ElementsAre("scan001.jpg", "scan002.jpg"));
}

TEST_F(RenameImagesTest, SeparatorsPrefixAndPostfix) {
  sheets({{"s.jpg", "x", "y", "7"}});
  const auto sources = scans({"s.jpg"});
  struct Case {
    std::string pattern;
    std::string prefix;
    std::string postfix;
    std::string name;
  };
  // The cases cover a blank, a full-width comma, and a full-width digit with an ideographic space
  // as separators. In "1, ,2" the lone blank is literal text, and the prefix and postfix surround
  // the joined pieces before ".jpg".
  for (const Case& c :
       {Case{"3 0", "", "", "7s.jpg"}, Case{"3，0", "", "", "7s.jpg"},
        Case{"1, ,2", "組", "_済", "組x y_済.jpg"}, Case{"２　1", "", "", "yx.jpg"}}) {
    m_prompts.folderAnswers = {m_out.string()};
    EXPECT_EQ(rename(c.pattern, sources, false, c.prefix, c.postfix), RenameOutcome::Completed);
    EXPECT_TRUE(fs::exists(m_out / c.name)) << c.pattern << " -> " << c.name;
  }
}

// Two-sided: four scans for two sheet rows, where each row names its front "-表" and its back "-裏",
// in input order.
TEST_F(RenameImagesTest, TwoSidedRunsNameFrontsAndBacksOfEachSheet) {
  m_run.twoSided = true;
  sheets({{"f1.jpg", "1001"}, {"f2.jpg", "1002"}});
  const auto sources = scans({"f1.jpg", "b1.jpg", "f2.jpg", "b2.jpg"});
  EXPECT_EQ(rename("1", sources), RenameOutcome::Completed);
  EXPECT_THAT(logLines(),
              ElementsAre(logLine("f1.jpg", "1001-表.jpg"), logLine("b1.jpg", "1001-裏.jpg"),
                          logLine("f2.jpg", "1002-表.jpg"), logLine("b2.jpg", "1002-裏.jpg")));
  EXPECT_EQ(omr::testing::TempDir::read(m_out / "1001-裏.jpg"), "b1.jpg");
}

TEST_F(RenameImagesTest, TheNameColumnGivesTheOutputStemOfScansNamedAlike) {
  sheets({{"a.jpg"}, {"a.jpg"}, {"a.png"}});  // from two class folders, and an a.png
  const auto sources = scans({"a.jpg", "a2.jpg", "a.png"});
  // Two scans from rows that both read "a.jpg" get distinct stems from outputStems, keyed by
  // source path; the a.png scan keeps ".png" inside its name.
  m_run.outputStems = {{sources[0], "a"}, {sources[1], "a-2"}, {sources[2], "a-3"}};
  EXPECT_EQ(rename("0", sources), RenameOutcome::Completed);
  EXPECT_THAT(fileNamesIn(m_out), ElementsAre("a-2.jpg", "a-3.png.jpg", "a.jpg"));
  EXPECT_EQ(omr::testing::TempDir::read(m_out / "a-2.jpg"), "a2.jpg");
}

TEST_F(RenameImagesTest, ForbiddenCharactersOfReadingsBecomeUnderscores) {
  sheets({{"s.jpg", "3/4", "a:b"}});
  EXPECT_EQ(rename("1,2", scans({"s.jpg"})), RenameOutcome::Completed);
  EXPECT_THAT(fileNamesIn(m_out), ElementsAre("3_4a_b.jpg"));
}

// The first run gives both scans the name "same.jpg", so b.jpg's copy replaces a.jpg's. The second
// run's log replaces the first one's.
TEST_F(RenameImagesTest, ALaterCopyOfTheSameNameWinsAndTheLogHoldsTheLatestRunOnly) {
  sheets({{"a.jpg", "same"}, {"b.jpg", "same"}});
  const auto sources = scans({"a.jpg", "b.jpg"});
  ASSERT_EQ(rename("1", sources), RenameOutcome::Completed);
  ASSERT_EQ(rename("0", sources), RenameOutcome::Completed);
  EXPECT_THAT(logLines(), ElementsAre(logLine("a.jpg", "a.jpg"), logLine("b.jpg", "b.jpg")));
  EXPECT_EQ(omr::testing::TempDir::read(m_out / "same.jpg"), "b.jpg");
}

// A resize of 30 at 200 dpi gives "-s 60dpi" for the PDF tool, and the PDF is named after the copy
// plus ".pdf".
TEST_F(RenameImagesTest, ReturnImagesAlsoGetAPdfEach) {
  m_settings.setText(setting::kTxtFeedbackResize, "30");
  m_run.scanDpi = 200;
  sheets({{"s.jpg", "1234"}});
  const auto sources = scans({"s.jpg"});
  ASSERT_EQ(rename("1", sources, true), RenameOutcome::Completed);
  EXPECT_THAT(fileNamesIn(m_out), ElementsAre("1234.jpg", "1234.jpg.pdf"));
  const auto calls = m_fake.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_THAT(calls[0].arguments,
              ElementsAre("-s", "60dpi", "-o", (m_out / "1234.jpg.pdf").string(), sources[0]));
}

// The grid has two columns: a.jpg and b.jpg are copied, then c.jpg has no sheet row and the run
// stops. The two copies and two log lines stay, and the log is not opened.
TEST_F(RenameImagesTest, ABadColumnStopsWithTheErrorAndKeepsWhatWasDone) {
  sheets({{"a.jpg", "1"}, {"b.jpg", "2"}});
  m_grid.setCols(2);
  const auto sources = scans({"a.jpg", "b.jpg", "c.jpg"});  // no sheet row for c.jpg
  EXPECT_EQ(rename("1", sources), RenameOutcome::Failed);
  EXPECT_THAT(fileNamesIn(m_out), ElementsAre("1.jpg", "2.jpg"));
  EXPECT_EQ(logLines().size(), 2u);
  EXPECT_THAT(m_opened, IsEmpty());
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  EXPECT_EQ(m_prompts.messages[0].text,
            "エラーが発生しました。「読取値の列番号」を正しく指定してください。処理を中止します。");

  // "2" is past the last column, "-1" is negative, and "1e300" is too large to be a column.
  for (const char* column : {"2", "-1", "1e300"}) {
    m_prompts.folderAnswers = {m_out.string()};
    EXPECT_EQ(rename(column, {sources[0], sources[1]}), RenameOutcome::Failed) << column;
  }
}

// The output folder is the input folder.
TEST_F(RenameImagesTest, ACopyNeverReplacesASourceImage) {
  sheets({{"a.jpg", "b"}, {"b.jpg", "x"}});
  const auto sources = scans({"a.jpg", "b.jpg"});
  m_prompts.folderAnswers = {m_in.string(), m_in.string()};
  // Each image onto itself: nothing to copy, nothing lost.
  EXPECT_EQ(rename("0", sources), RenameOutcome::Completed);
  EXPECT_EQ(omr::testing::TempDir::read(m_in / "a.jpg"), "a.jpg");
  // a.jpg named "b.jpg" would replace the other scan.
  EXPECT_EQ(rename("1", sources), RenameOutcome::Failed);
  EXPECT_EQ(omr::testing::TempDir::read(m_in / "b.jpg"), "b.jpg");
  EXPECT_EQ(m_prompts.messages.back().text, std::string(kRenameWouldReplaceScanLead) + (m_in / "b.jpg").string() +
                                                std::string(kRenameStopped));
}

TEST_F(RenameImagesTest, NamesUpToTheLongestFileNameAreCopiedLongerOnesAreTold) {
  // 251 + 4 = 255 bytes. The prefix "p" makes 256, and a return image's ".pdf" makes 259, so both
  // fail before the PDF tool runs.
  const std::string longest = std::string(251, 'x') + ".jpg";  // 255 bytes
  sheets({{longest}});
  const auto sources = scans({longest});
  EXPECT_EQ(rename("0", sources), RenameOutcome::Completed);
  EXPECT_EQ(omr::testing::TempDir::read(m_out / longest), longest);

  m_prompts.folderAnswers = {m_out.string()};
  EXPECT_EQ(rename("0", sources, false, "p"), RenameOutcome::Failed);
  EXPECT_EQ(m_prompts.messages.back().text,
            std::string(kRenameNameTooLongLead) + "p" + longest + std::string(kRenameStopped));
  m_prompts.folderAnswers = {m_out.string()};
  EXPECT_EQ(rename("0", sources, true), RenameOutcome::Failed) << "its PDF would need 4 bytes more";
  EXPECT_TRUE(m_fake.calls().empty());
}

// An empty pattern stops before the folder is asked. A cancelled folder prompt and a folder that
// does not exist stop before anything is written, so no log appears.
TEST_F(RenameImagesTest, StopsBeforeStartingWithoutPatternOrFolder) {
  sheets({{"a.jpg", "1"}});
  const auto sources = scans({"a.jpg"});
  EXPECT_EQ(rename("", sources), RenameOutcome::NoPattern);
  EXPECT_EQ(m_prompts.messages.at(0).text, "列番号が指定されていません。処理を中止します。");
  EXPECT_THAT(m_prompts.askedPrompts, IsEmpty());

  m_prompts.folderAnswers = {std::nullopt};
  EXPECT_EQ(rename("1", sources), RenameOutcome::Cancelled);
  m_prompts.folderAnswers = {(m_out / "gone").string()};
  EXPECT_EQ(rename("1", sources), RenameOutcome::NoOutputFolder);
  EXPECT_EQ(m_prompts.messages.back().text, "出力先フォルダが存在しません。処理を中止します。");
  EXPECT_FALSE(fs::exists(m_work / "log.txt"));
}

}  // namespace
}  // namespace omr::reader
