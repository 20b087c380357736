// Putting the answers of a saved reading file back into the rows of the same sheets.

#include <gtest/gtest.h>

#include <random>

#include "omr/testing/TempDir.h"
#include "omr/platform/CodePage.h"
#include "omr/reader/SheetRows.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

class RestoreFromCsvTest : public ::testing::Test {
 protected:
  // Builds a table with three sheet rows, all reading "1,2,3". As the assertions show, these are
  // table rows 4 to 6, in a grid of six columns.
  void SetUp() override {
    testing::ScriptedPrompts prompts;
    initMarks(m_tables, prompts, {});
    // The full-width name checks that matching survives the CP932 round trip.
    const char* const names[] = {"a.jpg", "答案２.jpg", "c.jpg"};
    for (int sheet = 1; sheet <= 3; ++sheet) {
      placeSheetResult(m_tables, Settings{}, sheet,
                       {names[sheet - 1], "1,2,3", "", "", 0, -1, "0,0,0"});
    }
  }

  // The file as the program writes it: CP932 with CR LF line ends.
  std::filesystem::path writeCsv(const std::string& utf8Text) {
    // Converting here makes the test read the same byte encoding that restoreFromCsv decodes.
    return m_dir.write("reading.csv", platform::utf8ToCp932Lossy(utf8Text));
  }

  std::vector<std::string> row(int r) const {
    std::vector<std::string> texts;
    for (int c = 0; c < m_tables.grid.cols(); ++c) texts.push_back(m_tables.grid.text(r, c));
    return texts;
  }

  omr::testing::TempDir m_dir;
  ResultTables m_tables;
};

TEST_F(RestoreFromCsvTest, MatchingRowsTakeTheFileAnswers) {
  // a.jpg has no line and keeps its readings. The "extra" field lies past the last answer column
  // and is dropped. Columns 4 and 5 are never written.
  const auto file = writeCsv(
      "列番号,1,2,3\r\n正答入力,1,1,1\r\n配点入力,,,\r\n集計入力,,,\r\n"
      "c.jpg,7,8\r\n答案２.jpg,4,5,6,extra\r\n答案２.jpg,9,9,9\r\n");
  ASSERT_TRUE(restoreFromCsv(m_tables, file));
  EXPECT_EQ(row(4), (std::vector<std::string>{"a.jpg", "1", "2", "3", "0", "-1"}));
  EXPECT_EQ(row(5), (std::vector<std::string>{"答案２.jpg", "4", "5", "6", "0", "-1"}))
      << "first match wins";
  EXPECT_EQ(row(6), (std::vector<std::string>{"c.jpg", "7", "8", "3", "0", "-1"}))
      << "a short line fills what it has";
}

TEST_F(RestoreFromCsvTest, InputLinesAreNeverTakenForSheets) {
  // The three lines after the heading are skipped as input lines even though they look like
  // sheets. So row 4 keeps "1", and row 6 takes the unterminated last line.
  const auto file =
      writeCsv("列番号,1,2,3\r\na.jpg,7,7,7\r\nc.jpg,8,8,8\r\n集計入力\r\nc.jpg,9,9,9");
  ASSERT_TRUE(restoreFromCsv(m_tables, file));
  EXPECT_EQ(m_tables.grid.text(4, 1), "1");
  EXPECT_EQ(m_tables.grid.text(6, 1), "9") << "the last line needs no line end";
}

TEST_F(RestoreFromCsvTest, OtherFilesChangeNothing) {
  const ResultTables before = m_tables;
  // "番号" does not begin with the reading-file heading, so the file counts as another file and is
  // left unread.
  const auto file = writeCsv("番号,1,2,3\r\n正答入力\r\n配点入力\r\n集計入力\r\na.jpg,9,9,9\r\n");
  EXPECT_TRUE(restoreFromCsv(m_tables, file));
  EXPECT_EQ(m_tables.grid, before.grid);
  EXPECT_TRUE(restoreFromCsv(m_tables, m_dir.write("empty.csv", "")));
  EXPECT_EQ(m_tables.grid, before.grid);
  EXPECT_FALSE(restoreFromCsv(m_tables, m_dir / "missing.csv"));
  EXPECT_FALSE(restoreFromCsv(m_tables, m_dir.path())) << "a folder is not a file";
}

TEST_F(RestoreFromCsvTest, MalformedBytesNeverBreakTheTable) {
  // A fixed seed makes every round reproducible.
  std::mt19937 random(7);
  // The mix holds heading text, separators, line ends and bytes that need not form valid CP932.
  const std::string alphabet = std::string("列番号") + ",\r\n\x82\xa0\xff" + "a.jpgc 9";
  const std::string heading = platform::utf8ToCp932Lossy("列番号");
  for (int round = 0; round < 300; ++round) {
    // Odd rounds begin with the encoded heading, so the line matching runs on junk and is not
    // stopped at the heading check.
    std::string bytes = round % 2 ? heading : "";
    const int length = static_cast<int>(random() % 200);
    for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
    const auto file = m_dir.write("junk.csv", bytes);
    ASSERT_TRUE(restoreFromCsv(m_tables, file)) << round;
    // Whatever the bytes, restoring only changes cell texts, never the table's shape.
    ASSERT_EQ(m_tables.grid.cols(), 6);
    ASSERT_EQ(m_tables.grid.rows(), 7);
  }
}

}  // namespace
}  // namespace omr::reader
