// Putting the answers of a saved reading file back into the rows of the same sheets.

#include <gtest/gtest.h>

#include <random>

#include "omr/testing/TempDir.h"
#include "omr/platform/CodePage.h"
#include "omr/reader/Colouring.h"
#include "omr/reader/SheetRows.h"
#include "omr/reader/Thresholds.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

// Each test starts with three sheets placed in rows 4 to 6, each showing answers 1, 2, 3, before a
// reading file is restored over them.
class RestoreFromCsvTest : public ::testing::Test {
 protected:
  // A fresh ScriptedPrompts is enough here, because initMarks is the only step that is given
  // prompts.
  void SetUp() override {
    testing::ScriptedPrompts prompts;
    // The empty braces give initMarks no layout file, so the table keeps only its header and input
    // rows until the sheets are placed.
    initMarks(m_tables, prompts, {});
    const char* const names[] = {"a.jpg", "答案２.jpg", "c.jpg"};
    for (int sheet = 1; sheet <= 3; ++sheet) {
      // The reading fields are: name, answers, densities, marked counts, rotation flag 0, skew -1
      // and kinds. Each row therefore becomes name, 1, 2, 3, 0, -1 across six columns.
      placeSheetResult(m_tables, Settings{}, sheet,
                       {names[sheet - 1], "1,2,3", "", "", 0, -1, "0,0,0"});
    }
  }

  // The file as the program writes it: CP932 with CR LF line ends.
  std::filesystem::path writeCsv(const std::string& utf8Text) {
    // The text is turned into CP932 so the Japanese headings and the name 答案２.jpg pass through the
    // same decoding as a file the program saved.
    return m_dir.write("reading.csv", platform::utf8ToCp932Lossy(utf8Text));
  }

  // All columns are read, flag and skew included, so a test also shows that the file never changes
  // them.
  std::vector<std::string> row(int r) const {
    std::vector<std::string> texts;
    for (int c = 0; c < m_tables.grid.cols(); ++c) texts.push_back(m_tables.grid.text(r, c));
    return texts;
  }

  omr::testing::TempDir m_dir;
  ResultTables m_tables;
};

TEST_F(RestoreFromCsvTest, MatchingRowsTakeTheFileAnswers) {
  // A heading line, three input lines, then sheet lines matched by name. c.jpg has only two
  // answers, and 答案２.jpg appears twice with different answers.
  const auto file = writeCsv(
      "列番号,1,2,3\r\n正答入力,1,1,1\r\n配点入力,,,\r\n集計入力,,,\r\n"
      "c.jpg,7,8\r\n答案２.jpg,4,5,6,extra\r\n答案２.jpg,9,9,9\r\n");
  ASSERT_TRUE(restoreFromCsv(m_tables, file, Settings{}));
  // a.jpg has no line in the file and keeps 1, 2, 3. The trailing 0 and -1 come from the placed
  // reading, not the file.
  EXPECT_EQ(row(4), (std::vector<std::string>{"a.jpg", "1", "2", "3", "0", "-1"}));
  EXPECT_EQ(row(5), (std::vector<std::string>{"答案２.jpg", "4", "5", "6", "0", "-1"}))
      << "first match wins";
  EXPECT_EQ(row(6), (std::vector<std::string>{"c.jpg", "7", "8", "3", "0", "-1"}))
      << "a short line fills what it has";
}

TEST_F(RestoreFromCsvTest, InputLinesAreNeverTakenForSheets) {
  // The a.jpg and c.jpg lines come before the 集計入力 line. a.jpg stays "1", and c.jpg takes the
  // values of the line after 集計入力.
  const auto file =
      writeCsv("列番号,1,2,3\r\na.jpg,7,7,7\r\nc.jpg,8,8,8\r\n集計入力\r\nc.jpg,9,9,9");
  ASSERT_TRUE(restoreFromCsv(m_tables, file, Settings{}));
  EXPECT_EQ(m_tables.grid.text(4, 1), "1");
  EXPECT_EQ(m_tables.grid.text(6, 1), "9") << "the last line needs no line end";
}

TEST_F(RestoreFromCsvTest, OtherFilesChangeNothing) {
  const ResultTables before = m_tables;
  // The heading reads 番号, not 列番号. The call still returns true but changes no cell.
  const auto file = writeCsv("番号,1,2,3\r\n正答入力\r\n配点入力\r\n集計入力\r\na.jpg,9,9,9\r\n");
  EXPECT_TRUE(restoreFromCsv(m_tables, file, Settings{}));
  EXPECT_EQ(m_tables.grid, before.grid);
  // An empty file also returns true and changes nothing. Only a path that cannot be read as a file
  // returns false.
  EXPECT_TRUE(restoreFromCsv(m_tables, m_dir.write("empty.csv", ""), Settings{}));
  EXPECT_EQ(m_tables.grid, before.grid);
  EXPECT_FALSE(restoreFromCsv(m_tables, m_dir / "missing.csv", Settings{}));
  EXPECT_FALSE(restoreFromCsv(m_tables, m_dir.path(), Settings{})) << "a folder is not a file";
}

TEST_F(RestoreFromCsvTest, MalformedBytesNeverBreakTheTable) {
  // Fixed seed 7, so the 300 rounds give the same bytes every run.
  std::mt19937 random(7);
  // The junk mixes the UTF-8 bytes of 列番号, separators, line-end bytes, stray high bytes and name
  // characters.
  const std::string alphabet = std::string("列番号") + ",\r\n\x82\xa0\xff" + "a.jpgc 9";
  const std::string heading = platform::utf8ToCp932Lossy("列番号");
  for (int round = 0; round < 300; ++round) {
    // Odd rounds start with the real CP932 heading, so half the rounds carry a valid heading in
    // front of the junk.
    std::string bytes = round % 2 ? heading : "";
    const int length = static_cast<int>(random() % 200);
    for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
    const auto file = m_dir.write("junk.csv", bytes);
    // Every round must report success and leave the table at 7 rows by 6 columns.
    ASSERT_TRUE(restoreFromCsv(m_tables, file, Settings{})) << round;
    ASSERT_EQ(m_tables.grid.cols(), 6);
    ASSERT_EQ(m_tables.grid.rows(), 7);
  }
}

// A run over the same scans reads them again; the saved answers are put back before the run's
// closing steps judge the table.
TEST(ReopenedCorrectionsTest, HandCorrectionsOutliveTheClosingStepsReReadingAndReset) {
  omr::testing::TempDir dir;
  testing::ScriptedPrompts prompts;
  Settings settings;
  // With 2.0 as the no-mark threshold, densities 1.0 and 1.5 fall below it, so questions 1 and 3
  // show -1.
  settings.setText(kNoMarkValueSetting, "2.0");
  ResultTables tables;
  initMarks(tables, prompts, {});
  // Read as 3 (faint: shown as -1), 2, 1 (faint: shown as -1), 4.
  placeSheetResult(tables, settings, 1, {"a.jpg", "3,2,1,4", "1.0,5.0,1.5,6.0", "1,1,1,1", 0, -1, "0,0,0,0"});
  // The teacher put 4 into the first red cell and 5 over the second reading; the second red
  // cell and the last reading were saved as the closing steps left them.
  const auto file = dir.write("reading.csv", platform::utf8ToCp932Lossy(
      "列番号,1,2,3,4\r\n正答入力,,,,\r\n配点入力,,,,\r\n集計入力,,,,\r\na.jpg,4,5,-1,4\r\n"));

  // The restore comes before finishFilling, so the closing steps colour the table and fill
  // saveGrid from the corrected answers.
  ASSERT_TRUE(restoreFromCsv(tables, file, settings));
  ASSERT_TRUE(finishFilling(tables, settings, prompts));
  // Collects the texts of answer columns 1 to 4 in the first sheet row.
  const auto answers = [&tables](const TextGrid& grid) {
    std::vector<std::string> texts;
    for (int col = 1; col <= 4; ++col) texts.push_back(grid.text(kFirstSheetRow, col));
    return texts;
  };
  const std::vector<std::string> saved{"4", "5", "-1", "4"};
  EXPECT_EQ(answers(tables.grid), saved);
  EXPECT_EQ(answers(tables.saveGrid), saved) << "the corrections are the values to return to";
  EXPECT_EQ(tables.grid.color(kFirstSheetRow, 1), QbColor::BrightWhite) << "no longer doubtful";
  EXPECT_EQ(tables.grid.color(kFirstSheetRow, 3), QbColor::LightRed) << "still to be looked at";

  // Raising the threshold to 9.0 puts every density below it. Only column 4, whose saved "4"
  // equals what was read, turns into -1. The hand-set "4" and "5" stay.
  settings.setText(kNoMarkValueSetting, "9.0");
  ASSERT_TRUE(noMarkValue(tables, settings));
  EXPECT_EQ(answers(tables.grid), (std::vector<std::string>{"4", "5", "-1", "-1"}))
      << "only the reading the file left as read is judged";
  // After the thresholds are reset and the scans read again, all four cells are back at the saved
  // values, column 4 included.
  ASSERT_TRUE(resetThresholds(settings, prompts));
  ASSERT_TRUE(reRead(tables, settings, prompts));
  EXPECT_EQ(answers(tables.grid), saved);
}

}  // namespace
}  // namespace omr::reader
