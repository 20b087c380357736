// Filling the digital scoring grid from the cut-outs and the result table, and writing its
// scores back: the score dialog, several columns with one label, and a sheet without a cut-out.

#include <gtest/gtest.h>

#include "DigitalRun.h"
#include "omr/reader/DigitalGrid.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

using testing::DigitalRun;
using testing::ScriptedPrompts;

// Columns: 1 a question, 2 デ1, 3 デ2, 4 another デ2 (a table joined from two runs).
constexpr int kDe1 = 2;
constexpr int kDe2 = 3;
constexpr int kSecondDe2 = 4;

// Five one-sided sheets with area 0's cut-outs; デ1 holds each sheet's number.
struct FiveSheets : DigitalRun {
  // Each sheet k gets a cut-out for area 0 only, so the rows of area 1 have names but no pictures.
  FiveSheets() : DigitalRun(5, false, {"1", "デ1", "デ2", "デ2"}, {"デ1", "デ2"}) {
    for (int k = 1; k <= 5; ++k) {
      cutOut("s" + std::to_string(k) + "_000.jpg");
      setTableCell(k, kDe1, std::to_string(k));
    }
  }
};

std::vector<std::string> scoresOf(const DigitalGrid& grid) {
  std::vector<std::string> scores;
  for (int k = 1; k <= grid.rowCount(); ++k) scores.push_back(grid.row(k).score);
  return scores;
}

std::vector<std::string> tableColumn(const DigitalRun& run, int col) {
  std::vector<std::string> cells;
  // Five rows, one for each sheet of FiveSheets.
  for (int k = 1; k <= 5; ++k) cells.push_back(run.tableCell(k, col));
  return cells;
}

TEST(DigitalGridTest, FillsOneRowPerSheetWithItsCutOutAndTheScoreOfTheFirstLabelledColumn) {
  FiveSheets run;
  // Different values in the two デ2 columns show which one the fill reads.
  run.setTableCell(2, kDe2, "7");
  run.setTableCell(2, kSecondDe2, "9");
  DigitalGrid grid(run.tables, run.run);
  grid.initGrid(run.run.cutOutFolder);
  grid.showGrid(1);
  ASSERT_EQ(grid.rowCount(), 5);
  EXPECT_EQ(grid.cellText(2, kNameColumn), "s2_001.jpg");
  EXPECT_EQ(grid.row(2).cutOutPath, (run.folder / "s2_001.jpg").string());
  // Only sheet 2 has a デ2 value, and 7 from the first labelled column wins over 9.
  EXPECT_EQ(scoresOf(grid), (std::vector<std::string>{"", "7", "", "", ""}));
  EXPECT_EQ(grid.firstRowWithCutOut(), 0);  // area 1 has no cut-outs in this folder

  grid.showGrid(0);
  EXPECT_EQ(scoresOf(grid), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(grid.firstRowWithCutOut(), 1);
  // A picture that exists shows as empty text; only a missing one shows the no-cut-out text.
  EXPECT_EQ(grid.cellText(1, kPictureColumn), "");
}

TEST(DigitalGridTest, ASheetWithoutCutOutKeepsItsRowAndTheSheetsAfterItAndNoScoreIsErased) {
  FiveSheets run;
  std::filesystem::remove(run.folder / "s3_000.jpg");  // sheet 3 could not be read
  DigitalGrid grid(run.tables, run.run);
  grid.initGrid(run.run.cutOutFolder);
  grid.showGrid(0);

  ASSERT_EQ(grid.rowCount(), 5);
  EXPECT_FALSE(grid.row(3).hasCutOut);
  // The name of the missing file is still derived from the sheet's scan.
  EXPECT_EQ(grid.cellText(3, kNameColumn), "s3_000.jpg");
  EXPECT_EQ(grid.cellText(3, kPictureColumn), "画像なし");
  EXPECT_TRUE(grid.row(4).hasCutOut);
  EXPECT_EQ(grid.cellText(5, kNameColumn), "s5_000.jpg");

  grid.setScore(1, "10");
  grid.writeBackScores();
  // Only row 1 changed; sheets 2 to 5 keep their loaded scores, the row without a cut-out
  // included.
  EXPECT_EQ(tableColumn(run, kDe1), (std::vector<std::string>{"10", "2", "3", "4", "5"}));
}

TEST(DigitalGridTest, WriteBackFillsEveryColumnBearingTheLabelAndMarksTheTableUnsaved) {
  FiveSheets run;
  run.tables.saved = true;
  DigitalGrid grid(run.tables, run.run);
  // No initGrid is called here; showGrid still loads the scores from the table.
  grid.showGrid(1);
  grid.setScore(2, "8");
  grid.writeBackScores();
  // Both デ2 columns receive 8, while デ1 keeps its loaded 2.
  EXPECT_EQ(run.tableCell(2, kDe2), "8");
  EXPECT_EQ(run.tableCell(2, kSecondDe2), "8");
  EXPECT_EQ(run.tableCell(2, kDe1), "2");
  EXPECT_FALSE(run.tables.saved);
}

TEST(DigitalGridTest, WriteBackLeavesATableThatLostRowsSinceTheFillAlone) {
  FiveSheets run;
  DigitalGrid grid(run.tables, run.run);
  grid.showGrid(0);
  run.tables.grid.removeRow(kFirstSheetRow);  // the first sheet became the answer key
  grid.setScore(1, "10");
  grid.writeBackScores();
  // The table now has one row fewer than at the fill, so writeBackScores returns early and row 1
  // keeps the 2 that belonged to the second sheet.
  EXPECT_EQ(run.tableCell(1, kDe1), "2");
}

TEST(DigitalGridTest, ScoreDialogFillsConsecutiveRowsAndDropsPiecesBeyondTheLast) {
  struct Case {
    const char* answer;
    int row;
    std::vector<std::string> scores;
  };
  // Each answer is split as the result table's input box splits it; "10，8、7" from row 3 fills rows
  // 3 to 5, and three pieces from row 4 fill rows 4 and 5 and drop the third.
  for (const Case& c : {Case{"10，8、7", 3, {"1", "2", "10", "8", "7"}},
                        Case{"5;6", 1, {"5", "6", "3", "4", "5"}},
                        Case{" 5 ", 2, {"1", "5", "3", "4", "5"}},
                        Case{"１\t２\t３", 4, {"1", "2", "3", "1", "2"}}}) {
    SCOPED_TRACE(c.answer);
    FiveSheets run;
    DigitalGrid grid(run.tables, run.run);
    grid.showGrid(0);
    ScriptedPrompts prompts;
    prompts.textAnswers = {c.answer};
    EXPECT_TRUE(grid.inputScores(c.row, prompts));
    EXPECT_EQ(scoresOf(grid), c.scores);
    // The table column matches the grid, because applyScores writes back after storing.
    EXPECT_EQ(tableColumn(run, kDe1), c.scores);
  }
}

TEST(DigitalGridTest, ACancelledOrEmptyScoreDialogChangesNothing) {
  FiveSheets run;
  DigitalGrid grid(run.tables, run.run);
  grid.showGrid(0);
  ScriptedPrompts prompts;
  // nullopt is a cancelled dialog and the empty string an empty answer; each call consumes one of
  // them.
  prompts.textAnswers = {std::nullopt, ""};
  EXPECT_FALSE(grid.inputScores(1, prompts));
  EXPECT_FALSE(grid.inputScores(1, prompts));
  EXPECT_EQ(prompts.askedPrompts.front(),
            "半角数字で点数を入力してください。\r\n\r\nカンマ/タブ区切りで複数列に連続入力できます。");
  EXPECT_EQ(tableColumn(run, kDe1), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST(DigitalGridTest, ScrollGridShowsTheColumnsAreaAndMarksTheSheet) {
  FiveSheets run;
  DigitalGrid grid(run.tables, run.run);
  // Column 2 of the "デn" columns selects area 1, and table row kAggregationRow + 4 marks grid row
  // 4.
  EXPECT_TRUE(grid.scrollGrid(kAggregationRow + 4, 2));
  EXPECT_EQ(grid.area(), 1);
  EXPECT_EQ(grid.markedRow(), 4);
  EXPECT_FALSE(grid.scrollGrid(kAggregationRow + 1, 3));  // the run had two areas
  // A failed scroll leaves area 1 shown.
  EXPECT_EQ(grid.area(), 1);
}

TEST(DigitalGridTest, TheNameOpensTheScanOfTheShownAreasSide) {
  // Two-sided, sheet 2's front is the third scan and its back the fourth, so the shown area
  // decides which scan the name opens.
  DigitalRun run(2, true, {"デ1", "デ2"}, {"デ1  (表)", "デ2  (裏)"}, 1);
  DigitalGrid grid(run.tables, run.run);
  grid.showGrid(1);
  // Area 1 is a back area here, so sheet 2 maps to image 2 × 2 = 4, and its cut-out counts from
  // 000 on the back.
  EXPECT_EQ(grid.scanOfRow(2), "/scans/s4.jpg");
  EXPECT_EQ(grid.cellText(2, kNameColumn), "s4_000.jpg");
  grid.showGrid(0);
  EXPECT_EQ(grid.scanOfRow(2), "/scans/s3.jpg");
}

}  // namespace
}  // namespace omr::reader
