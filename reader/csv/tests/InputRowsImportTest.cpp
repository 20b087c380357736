// Importing the answer key, points and rules from each kind of result file.

#include <gtest/gtest.h>

#include "SmallTable.h"
#include "omr/platform/CodePage.h"
#include "omr/reader/InputRowsImport.h"
#include "omr/reader/SettingNames.h"
#include "omr/testing/TempDir.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;
using omr::testing::TempDir;

using testing::rowTexts;

// Starts from the small table with its input rows cleared from column 1 on and a layout file set,
// since importing is refused without one.
class InputRowsImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The layout file holds only a MARK section heading; the import only needs the setting to name
    // an existing file.
    m_settings.setText(setting::kIniFile, m_dir.write("layout.ini", "[MARK]\r\n").string());
    // The small table with its input rows emptied.
    for (int row = kAnswerKeyRow; row <= kAggregationRow; ++row) {
      // Column 0 keeps its row labels so rowTexts compares whole rows, label included.
      for (int col = 1; col < m_tables.grid.cols(); ++col) m_tables.grid.setText(row, col, "");
    }
  }
  ImportResult importFile(const fs::path& file) {
    return importInputRowsFrom(m_tables, m_settings, m_prompts, file);
  }

  TempDir m_dir;
  ResultTables m_tables = testing::smallTable();
  Settings m_settings;
  testing::ScriptedPrompts m_prompts;
};

TEST_F(InputRowsImportTest, TakesTheInputRowsOfEachKindOfResultFile) {
  const fs::path data = testing::kSmallTableFolder;
  const std::vector<std::string> key{"正答入力", "2", "A", "1 3", "", "", "", "", ""};
  const std::vector<std::string> rules{"集計入力", "", "", "", "+", "+", "", "", ""};
  for (const char* name : {"small-読取値.csv", "small-採点値.csv", "small-設定値.csv"}) {
    SCOPED_TRACE(name);
    // SetUp runs again for each file so every import starts from cleared input rows.
    SetUp();
    const ImportResult result = importFile(data / name);
    EXPECT_EQ(result.outcome, ImportOutcome::Imported);
    EXPECT_EQ(result.rowsFilled, 3);
    EXPECT_EQ(rowTexts(m_tables.grid, kAnswerKeyRow), key);
    EXPECT_EQ(rowTexts(m_tables.grid, kAggregationRow), rules);
    // The reading file was written before the score file filled the empty points.
    const bool pointsFilled = std::string(name) != "small-読取値.csv";
    EXPECT_EQ(m_tables.grid.text(kPointsRow, 2), pointsFilled ? "1" : "");
    EXPECT_EQ(m_tables.grid.text(kPointsRow, 3), "2");
    EXPECT_EQ(m_tables.grid.text(4, 1), "2") << "sheet rows are left alone";
  }
  EXPECT_TRUE(m_prompts.messages.empty());
}

// The answer key keeps " 4 " trimmed and drops fields past the last answer column; "配点" is not the
// points label, and the second answer key line is not in the answer key's place, so only two rows
// are filled.
TEST_F(InputRowsImportTest, ReadsOnlyLabelledLinesInTheirPlaceAndFieldsThatHaveAColumn) {
  m_tables.grid.setText(kPointsRow, 1, "5");
  const auto file = m_dir.write(
      "key.csv", platform::utf8ToCp932Lossy("列番号,1,2\r\n正答入力, 4 ,B,1 3,9,9,9,9,9,9\r\n"
                                           "配点\r\n集計入力,(,3)\r\n正答入力,7\r\n"));
  const ImportResult result = importFile(file);
  EXPECT_EQ(result.rowsFilled, 2);
  EXPECT_EQ(rowTexts(m_tables.grid, kAnswerKeyRow),
            (std::vector<std::string>{"正答入力", "4", "B", "1 3", "9", "9", "9", "", ""}))
      << "blanks around a field are trimmed; nothing goes past the last answer column";
  EXPECT_EQ(m_tables.grid.text(kPointsRow, 1), "5") << "a line without its label changes nothing";
  EXPECT_EQ(rowTexts(m_tables.grid, kAggregationRow),
            (std::vector<std::string>{"集計入力", "(", "3)", "", "", "", "", "", ""}));
}

// A first line that is not the result header, an empty file and a missing file import nothing; the
// turned file has the header, so it counts as imported, but its labels lie along the first line
// rather than at the start of lines, so no row is filled.
TEST_F(InputRowsImportTest, FilesThatAreNotResultFilesOrAreTurnedRoundImportNothing) {
  const ResultTables before = m_tables;
  EXPECT_EQ(importFile(m_dir.write("other.csv", "a,b\r\n正答入力,1\r\n")).outcome,
            ImportOutcome::NotResultFile);
  EXPECT_EQ(importFile(m_dir.write("empty.csv", "")).outcome, ImportOutcome::NotResultFile);
  EXPECT_EQ(importFile(m_dir / "missing.csv").outcome, ImportOutcome::Unreadable);
  const auto turned = m_dir.write(
      "turned.csv", platform::utf8ToCp932Lossy("列番号,正答入力,配点入力,集計入力,a.jpg\r\n1,2,3,,2\r\n"));
  const ImportResult result = importFile(turned);
  EXPECT_EQ(result.outcome, ImportOutcome::Imported);
  EXPECT_EQ(result.rowsFilled, 0);
  EXPECT_EQ(m_tables.grid, before.grid);
}

// A blank layout setting and a missing layout file are each refused with their own message, the
// second naming the path.
TEST_F(InputRowsImportTest, NeedsALayoutFileAndAChosenFile) {
  m_settings.setText(setting::kIniFile, " ");
  EXPECT_EQ(importInputRows(m_tables, m_settings, m_prompts).outcome, ImportOutcome::Refused);
  m_settings.setText(setting::kIniFile, (m_dir / "none.ini").string());
  EXPECT_EQ(importInputRows(m_tables, m_settings, m_prompts).outcome, ImportOutcome::Refused);
  EXPECT_EQ(m_prompts.messageTexts(),
            (std::vector<std::string>{"マーク情報ファイルを指定してください",
                                      "マーク情報ファイルが存在しません：" + (m_dir / "none.ini").string()}));

  SetUp();
  // With no scripted open answer the dialog counts as cancelled; the next call imports from the
  // chosen settings file.
  EXPECT_EQ(importInputRows(m_tables, m_settings, m_prompts).outcome, ImportOutcome::Cancelled);
  m_prompts.openAnswers = {{(fs::path(testing::kSmallTableFolder) / "small-設定値.csv").string()}};
  EXPECT_EQ(importInputRows(m_tables, m_settings, m_prompts).rowsFilled, 3);
  EXPECT_EQ(m_prompts.askedPrompts.back(), kImportDialogTitle);
}

}  // namespace
}  // namespace omr::reader
