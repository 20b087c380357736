// The status line for the cell under the mouse.

#include <gtest/gtest.h>

#include "omr/reader/CellStatus.h"
#include "omr/reader/ReadFindings.h"
#include "omr/reader/SheetRows.h"
#include "omr/reader/Thresholds.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

// Two sheets fill rows 4 and 5 alike, each with a single-answer question in column 1 and a
// multi-answer question in column 2 whose dot counts are 10, 200, 150 and 100; a digital column is
// then inserted at column 3.
class CellStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ScriptedPrompts prompts;
    initMarks(m_tables, prompts, {});
    for (int sheet = 1; sheet <= 2; ++sheet) {
      placeSheetResult(m_tables, Settings{}, sheet,
                       {"n.jpg", "2,-1", "4.5,0.0", "1,2", 0, -1, "0,2"});
      placeMultiAnswers(m_tables, sheet, {"1"}, {"10,200,150,100"});
    }
    m_tables.grid.insertColumn(3, 500);
    m_tables.grid.setText(0, 3, "デ1");
  }

  // Passes the fixture's settings and file list; with twoSided the sheet in row r takes files 2(r
  // − 4) and the one after it, so row 5 shows c.jpg and d.jpg.
  std::optional<std::string> status(int row, int col, bool twoSided = false) {
    return cellStatusText(m_tables, m_settings, row, col, m_files, twoSided);
  }

  ResultTables m_tables;
  Settings m_settings;
  std::vector<std::string> m_files{"/s/a.jpg", "/s/b.jpg", "/s/c.jpg", "/s/d.jpg"};
};

// Only sheet rows give text: the input rows 0 to 3, the digital column 3, column 4 and row 9 past
// the table give an empty line, while column 0 and column 5 name the sheet's file.
TEST_F(CellStatusTest, TextsByRowAndColumn) {
  const struct {
    int row;
    int col;
    bool twoSided;
    const char* text;
  } cases[] = {
      {1, 1, false, ""},
      {3, 2, false, ""},
      {0, 1, false, ""},
      {4, 1, false, "ﾏｰｸ濃度=4.5"},
      {4, 2, false, "ﾄﾞｯﾄ数(●=ﾏｰｸ有、▲=薄いﾏｰｸ)=10 ●200 ▲150 100"},
      {4, 3, false, ""},
      {4, 4, false, ""},
      {4, 0, false, "/s/a.jpg"},
      {5, 0, false, "/s/b.jpg"},
      {5, 5, false, "/s/b.jpg"},
      {4, 0, true, "(表)/s/a.jpg (裏)/s/b.jpg"},
      {5, 5, true, "(表)/s/c.jpg (裏)/s/d.jpg"},
      {9, 1, false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(status(c.row, c.col, c.twoSided), c.text)
        << c.row << "," << c.col << (c.twoSided ? " two-sided" : "");
  }
}

// Setting the dot value to 100 with range 5 turns 150 into a mark (●) and 100 into a faint one
// (▲); a range that is not a number gives no text for the dot cell but leaves the density cell's
// text intact.
TEST_F(CellStatusTest, DotThresholdsComeFromTheSettings) {
  m_settings.setText(kMultiValueSetting, "100");
  m_settings.setText(kMultiRangeSetting, "5");
  EXPECT_EQ(status(4, 2), "ﾄﾞｯﾄ数(●=ﾏｰｸ有、▲=薄いﾏｰｸ)=10 ●200 ●150 ▲100");
  m_settings.setText(kMultiRangeSetting, "many");
  EXPECT_EQ(status(4, 2), std::nullopt);
  EXPECT_EQ(status(4, 1), "ﾏｰｸ濃度=4.5");
}

// Reasons are stored by grid row, so the error row of sheet 3, which is row 6, shows its reason
// after the file name.
TEST_F(CellStatusTest, AnUnreadableSheetsNameCellTellsWhy) {
  placeErrorRow(m_tables, 3, "c.jpg");
  m_tables.readErrorReasons[6] = readErrorReason(-3);
  EXPECT_EQ(status(6, 0), "/s/c.jpg  読取不可：基準点ﾏｰｸの読取りに失敗しました。");
  EXPECT_EQ(status(4, 0), "/s/a.jpg") << "a sheet that was read";

  // reading again starts without the old run's reasons
  reuseMarks(m_tables);
  placeErrorRow(m_tables, 3, "c.jpg");
  EXPECT_EQ(status(6, 0), "/s/c.jpg");
}

// A file index past the list's end falls back to the name in the grid when single-sided, and
// leaves the back name empty when two-sided.
TEST_F(CellStatusTest, NamesFallBackToTheTableWhenTheListIsShort) {
  m_files = {"/s/a.jpg"};
  EXPECT_EQ(status(5, 0), "n.jpg");
  EXPECT_EQ(status(4, 0, true), "(表)/s/a.jpg (裏)");
}

}  // namespace
}  // namespace omr::reader
