// Writing sheet rows, multi-answer dot lists, error rows and columns into the result table.

#include <gtest/gtest.h>

#include "omr/reader/ResultColumns.h"
#include "omr/reader/SheetRows.h"
#include "omr/reader/Thresholds.h"
#include "testing/CommaLists.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

using testing::repeated;

// Tables after initMarks with no layout: only the header and input rows, before any sheet is
// placed.
ResultTables emptyTables() {
  ResultTables tables;
  testing::ScriptedPrompts prompts;
  initMarks(tables, prompts, {});
  return tables;
}

// Every question gets the same value, with density 5.0, one mark and kind 0.
SheetReading uniformReading(int questions, const std::string& value = "1") {
  return {"sheet.jpg",
          repeated(value, questions),
          repeated("5.0", questions),
          repeated("1", questions),
          0,
          -1,
          repeated("0", questions)};
}

struct WidthCase {
  int questions;
  int questionPixels;
};

TEST(SheetRows, ColumnWidthsFollowTheQuestionCount) {
  // Up to 101 questions a column is 18 pixels, from 102 to 1001 it is 24, and from 1002 on it is
  // 30. Widths are stored as pixels times 15.
  const WidthCase cases[] = {{1, 18}, {101, 18}, {102, 24}, {150, 24}, {1001, 24}, {1002, 30}};
  for (const WidthCase& c : cases) {
    ResultTables tables = emptyTables();
    placeSheetResult(tables, Settings{}, 1, uniformReading(c.questions));
    const TextGrid& grid = tables.grid;
    ASSERT_EQ(grid.cols(), c.questions + 3) << c.questions;
    EXPECT_EQ(grid.colWidth(0), 72 * 15) << c.questions;
    for (int col = 1; col <= c.questions; ++col) {
      ASSERT_EQ(grid.colWidth(col), c.questionPixels * 15)
          << c.questions << " questions, column " << col;
    }
    EXPECT_EQ(grid.colWidth(c.questions + 1), 0) << "rotation flag hidden";
    EXPECT_EQ(grid.colWidth(c.questions + 2), 30 * 15);
  }
}

TEST(SheetRows, ARowHoldsNameLabelsFlagSkewAndMeasurements) {
  ResultTables tables = emptyTables();
  // Sheet 2 is placed while sheet 1 is still empty, so the table grows to row 5 and has 6 rows.
  placeSheetResult(tables, Settings{}, 2,
                   {"b.jpg", "3,-1,2", "12.5,0.0,999.0", "1,0,2", 1, 7, "0,2,2"});
  const TextGrid& grid = tables.grid;
  ASSERT_EQ(grid.rows(), 6);
  ASSERT_EQ(grid.cols(), 6);
  EXPECT_EQ(grid.text(5, 0), "b.jpg");
  EXPECT_EQ(grid.text(5, 1), "3");
  EXPECT_EQ(grid.text(5, 2), "-1");
  // Value 2 with kind 2 is shown as the letter B.
  EXPECT_EQ(grid.text(5, 3), "B");
  EXPECT_EQ(grid.text(5, 4), "1");
  EXPECT_EQ(grid.text(5, 5), "7");
  const std::vector<std::string> header{"", "1", "2", "3", "", "歪み"};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(grid.text(0, c), header[static_cast<std::size_t>(c)]) << c;
  EXPECT_EQ(grid.text(4, 0), "") << "sheet 1 not placed yet";
  EXPECT_EQ(grid.text(1, 0), "正答入力");

  // reliGrid has three more columns than grid: densities under the questions, and marked counts
  // from column 6 on.
  const TextGrid& reli = tables.reliGrid;
  ASSERT_EQ(reli.rows(), 6);
  ASSERT_EQ(reli.cols(), 6 + 3);
  EXPECT_EQ(reli.text(5, 1), "12.5");
  EXPECT_EQ(reli.text(5, 3), "999.0");
  EXPECT_EQ(reli.text(5, 6), "1");
  EXPECT_EQ(reli.text(5, 8), "2");
  // The marked count of question 3 is in column 6 + 3 - 1 = 8.
  EXPECT_EQ(markedCountColumn(tables, 3), 8);
  EXPECT_EQ(tables.markKinds, (std::vector<std::string>{"0", "2", "2"}));
}

struct LabelCase {
  const char* kind;
  const char* value;
  const char* shown;
};

TEST(SheetRows, LabelsByKind) {
  // Kind 0 shows the number itself, and kind 1 shifts it down by one. -1 stays -1 for any kind. An
  // unknown kind, or a value outside its kind's range, shows as an empty cell.
  const LabelCase cases[] = {
      {"0", "3", "3"},   {"1", "3", "2"},   {"2", "3", "C"},   {"3", "1", "a"}, {"4", "3", "ｳ"},
      {"5", "3", "ﾊ"},   {"6", "11", "A"},  {"7", "1", "-"},   {"8", "2", "±"}, {"2", "-1", "-1"},
      {"9", "-1", "-1"}, {"x", "-1", "-1"}, {"9", "3", ""},    {"-1", "3", ""}, {"x", "3", ""},
      {"2", "27", ""},   {"1", "10", "9"},  {"0", "12", "12"},
  };
  std::string result, kinds;
  for (const LabelCase& c : cases) {
    // Builds the comma lists of values and kinds in case order, one question per case.
    result += std::string(result.empty() ? "" : ",") + c.value;
    kinds += std::string(kinds.empty() ? "" : ",") + c.kind;
  }
  ResultTables tables = emptyTables();
  placeSheetResult(tables, Settings{}, 1, {"a.jpg", result, "", "", 0, -1, kinds});
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(tables.grid.text(4, static_cast<int>(i) + 1), cases[i].shown)
        << "kind " << cases[i].kind << ", value " << cases[i].value;
  }
}

TEST(SheetRows, AKindWithoutLabelsKeepsWhatTheCellHeld) {
  ResultTables tables = emptyTables();
  // The second reading is placed over the first. Kind 12 has no labels, so column 2 keeps the "2"
  // it already held.
  placeSheetResult(tables, Settings{}, 1, {"a.jpg", "2,2", "", "", 0, -1, "0,0"});
  placeSheetResult(tables, Settings{}, 1, {"a.jpg", "4,4", "", "", 0, -1, "0,12"});
  EXPECT_EQ(tables.grid.text(4, 1), "4");
  EXPECT_EQ(tables.grid.text(4, 2), "2");
}

TEST(SheetRows, TenShowsAsZeroForKindZeroWhenAsked) {
  // Only kind 0 follows the setting: value 10 still shows as 9 for kind 1 and as J for kind 2.
  for (const bool tenAsZero : {true, false}) {
    Settings settings;
    settings.setChecked(kTenAsZeroSetting, tenAsZero);
    ResultTables tables = emptyTables();
    placeSheetResult(tables, settings, 1, {"a.jpg", "10,10,10", "", "", 0, -1, "0,1,2"});
    EXPECT_EQ(tables.grid.text(4, 1), tenAsZero ? "0" : "10");
    EXPECT_EQ(tables.grid.text(4, 2), "9");
    EXPECT_EQ(tables.grid.text(4, 3), "J");
  }
}

TEST(SheetRows, MultiAnswerHeadingsCarryOneStar) {
  ResultTables tables = emptyTables();
  // Questions 2 and 4 read as -1 with 2 and 3 marks. The multi-answer list names them as 1 and 3,
  // while "7" and "x" match no column.
  const SheetReading reading{"a.jpg", "1,-1,2,-1", "9.0,0.0,9.0,0.0", "1,2,1,3", 0, -1, "0,0,0,0"};
  for (int sheet = 1; sheet <= 2; ++sheet) {
    placeSheetResult(tables, Settings{}, sheet, reading);
    placeMultiAnswers(tables, sheet, {"1", "3", "7", "x"}, {"0,300,12", "200,0,0", "5", "6"});
  }
  // Placing two sheets still leaves a single star on each multi-answer heading.
  const std::vector<std::string> header{"", "1", "*2", "3", "*4", "", "歪み"};
  for (int c = 0; c < 7; ++c)
    EXPECT_EQ(tables.grid.text(0, c), header[static_cast<std::size_t>(c)]) << c;
  // Each multi-answer question's dot list is stored in its reliGrid cell, in place of a density.
  EXPECT_EQ(tables.reliGrid.text(5, 2), "0,300,12");
  EXPECT_EQ(tables.reliGrid.text(5, 4), "200,0,0");
  EXPECT_EQ(tables.reliGrid.text(4, 4), "200,0,0");
}

TEST(SheetRows, ErrorRowsWidenBothTablesToFourColumns) {
  ResultTables tables = emptyTables();
  // An error row in an empty table widens both grids to four columns and adds the row for sheet 2.
  placeErrorRow(tables, 2, "bad.jpg");
  EXPECT_EQ(tables.grid.cols(), 4);
  EXPECT_EQ(tables.reliGrid.cols(), 4);
  EXPECT_EQ(tables.grid.rows(), 6);
  EXPECT_EQ(tables.reliGrid.rows(), 6);
  EXPECT_EQ(tables.grid.text(5, 0), "bad.jpg");
  EXPECT_EQ(tables.reliGrid.text(5, 1), "-1");

  // A 10-question sheet widens the table to 13 columns, and a later error row does not narrow it.
  placeSheetResult(tables, Settings{}, 3, uniformReading(10));
  placeErrorRow(tables, 4, "worse.jpg");
  EXPECT_EQ(tables.grid.cols(), 13) << "a wider table keeps its columns";
  EXPECT_EQ(tables.grid.text(7, 0), "worse.jpg");
}

TEST(SheetRows, FinishingMarksUnreadSheetsAndKeepsTheFirstReadings) {
  ResultTables tables = emptyTables();
  testing::ScriptedPrompts prompts;
  // The saved flag is set here so the test can show finishFilling clears it.
  tables.saved = true;
  placeSheetResult(tables, Settings{}, 1, uniformReading(3, "2"));
  placeErrorRow(tables, 2, "bad.jpg");
  // finishFilling turns the error row into -1 in red in both grids, leaves the read sheet white,
  // and copies both grids into their save copies.
  ASSERT_TRUE(finishFilling(tables, Settings{}, prompts));

  for (int col = 1; col <= 3; ++col) {
    EXPECT_EQ(tables.grid.text(5, col), "-1") << col;
    EXPECT_EQ(tables.reliGrid.text(5, col), "-1") << col;
    EXPECT_EQ(tables.grid.color(5, col), QbColor::LightRed) << col;
    EXPECT_EQ(tables.grid.color(4, col), QbColor::BrightWhite) << col;
  }
  EXPECT_EQ(tables.grid.color(5, 0), QbColor::LightRed);
  EXPECT_EQ(tables.grid.color(4, 0), std::nullopt);
  EXPECT_EQ(tables.saveGrid.text(5, 2), "-1");
  EXPECT_EQ(tables.saveReliGrid.text(4, 1), "5.0");
  EXPECT_FALSE(tables.saved);
}

TEST(SheetRows, InsertedColumnsMoveTheTrailingOnes) {
  ResultTables tables = emptyTables();
  // Flag 1 and skew 5 give five columns, so position 3 is just before the flag column.
  placeSheetResult(tables, Settings{}, 1, {"a.jpg", "1,2", "", "", 1, 5, "0,0"});
  const int position = tables.grid.cols() - 2;
  insertGridColumn(tables, position, 500);
  // The second column is inserted at the same position, which pushes the first one right; both are
  // 500 wide.
  insertGridColumn(tables, position, 500);
  tables.grid.setText(0, position, "デ1");
  tables.grid.setText(0, position + 1, "デ2");
  const std::vector<std::string> row{"a.jpg", "1", "2", "", "", "1", "5"};
  for (int c = 0; c < 7; ++c)
    EXPECT_EQ(tables.grid.text(4, c), row[static_cast<std::size_t>(c)]) << c;
  EXPECT_EQ(tables.grid.colWidth(3), 500);
  EXPECT_EQ(tables.grid.colWidth(5), 0);
  EXPECT_EQ(tables.grid.colWidth(6), 30 * 15);
  EXPECT_EQ(lastAnswerColumn(tables.grid), 4);
  EXPECT_EQ(digitalColumnCount(tables.grid), 2);
  // The marked count column is still 6, the five columns before the inserts plus 2 - 1.
  EXPECT_EQ(markedCountColumn(tables, 2), 5 + 2 - 1) << "counts stay where the sheets put them";
}

TEST(SheetRows, AnEmptyResultLeavesOnlyTheTrailingColumns) {
  ResultTables tables = emptyTables();
  // With no answers, only the name, flag and skew columns remain, and 歪み heads column 2.
  placeSheetResult(tables, Settings{}, 1, {"a.jpg", "", "", "", 0, -1, ""});
  EXPECT_EQ(tables.grid.cols(), 3);
  EXPECT_EQ(tables.grid.text(0, 2), "歪み");
  // Sheet 0 is ignored, so the table keeps its three columns.
  placeSheetResult(tables, Settings{}, 0, uniformReading(4));
  EXPECT_EQ(tables.grid.cols(), 3) << "sheet 0 would overwrite the aggregation row";
}

}  // namespace
}  // namespace omr::reader
