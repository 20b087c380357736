// The score file's lines and the per-sheet scores behind them.

#include <gtest/gtest.h>

#include "DrawnTable.h"
#include "omr/reader/ScoreFile.h"
#include "omr/reader/SheetScoring.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

using testing::drawnTable;
using Fields = std::vector<std::string>;

// Every rule at once: 1 plain, 2 plain with alternatives, 3 multi answer, 4-6 "(" group with
// full mark 5 (points 1, 2 and "x"), 7-8 "{" group with full mark 4 and empty points, 9-10 a "+"
// run, 11 a "-" run, 12 no key, 13 points that are not a number, 14 digital. The rotation and
// skew columns hold values that must not be written.
ResultTables handCheckedTable() {
  ResultTables tables = drawnTable({
      {"", "1", "2", "*3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "デ1"},
      {"正答入力", "2", "1 3", "1 3", "A", "B", "C", "A", "B", "", "", "", "", "4", ""},
      {"配点入力", "", "2", "3", "1", "2", "x", "", "", "", "", "", "", "abc", ""},
      {"集計入力", "", "", "", "(", "", "5)", "{", "4", "+", "+", "-", "", "", ""},
      {"s1.jpg", "2", "3", "3 1", "A", "B", "C", "B", "A", "x", "y", "z", "7", "4", "12点"},
      {"s2.jpg", "-1", "2", "1 3 4", "A", "X", "C", "A", "A", "-1", "2", "", "-1", "4 ", ""},
      {"s3.jpg", "2", "1", "1", "X", "Y", "Z", "C", "C", "", "", "5", "", "3", "007"},
  });
  // Columns 15 and 16 lie to the right of the last written column, and the expected lines stop at
  // column 14.
  tables.grid.setText(0, 16, "歪み");
  for (int row = 4; row <= 6; ++row) {
    tables.grid.setText(row, 15, "1");
    tables.grid.setText(row, 16, "-1");
  }
  return tables;
}

TEST(ScoreFile, HandCheckedTable) {
  ResultTables tables = handCheckedTable();
  testing::ScriptedPrompts prompts;
  const ScoreFileContent content = scoreFile(tables, prompts);

  // Columns 1, 7 and 8 get a default point of "1"; columns 12 (no key) and 14 (digital) do not.
  // Tracing s1: 1 + 2 + 3 + group 5 + group 4 (both keys found; the full mark comes from the bare
  // "4") + 0 for column 13, whose "abc" points fail parseNumber, + digital 12 gives 27. The "+"
  // run joins "x" and "y" into column 10.
  const Fields expected{
      "列番号,1,2,*3,4,5,6,7,8,9,10,11,12,13,デ1,合計点",
      "正答入力,2,1 3,1 3,A,B,C,A,B,,,,,4,",
      "配点入力,1,2,3,1,2,x,1,1,,,,,abc,",
      "集計入力,,,,(,,5),{,4,+,+,-,,,",
      "s1.jpg,1,2,3,,,5,,4,,xy,z,7,0,12,27",
      "s2.jpg,0,0,0,,,1,,1,,-12,,-1,0,0,2",
      "s3.jpg,1,2,0,,,0,,0,,,5,,0,7,10",
      "設問番号,1,2,3,,,,,,,,,,4,",
      "正答率,66.7,0.0,0.0,,,,,,,,,,66.7,",
  };
  // s2 scores 2. The ordered group sums A (1) and C, whose "x" points count 0, and the order-free
  // group finds only A. Column 13's "4 " is wrong because readings are not trimmed, yet it counts
  // toward the 66.7 rate, which compares trimmed texts.
  EXPECT_EQ(content.lines, expected);
  EXPECT_TRUE(prompts.messages.empty());
  // One status before scoring, one per sheet row carrying its row number, and one at the end.
  EXPECT_EQ(prompts.mainStatus,
            (Fields{"処理中...", "処理中... 4", "処理中... 5", "処理中... 6", "処理完了"}));

  ASSERT_EQ(content.sheets.size(), 3u);
  const SheetScore& s1 = content.sheets[0];
  // Indexes are col - 1, with the two groups listed under their closing columns 6 and 8.
  EXPECT_EQ(s1.correct, (std::vector<int>{0, 1, 2, 5, 7, 12}));
  EXPECT_TRUE(s1.wrong.empty());
  EXPECT_TRUE(s1.partial.empty());
  EXPECT_EQ(s1.digitalScores, Fields{"12点"});
  EXPECT_EQ(s1.total, 27);
  const SheetScore& s2 = content.sheets[1];
  EXPECT_TRUE(s2.correct.empty());
  EXPECT_EQ(s2.wrong, (std::vector<int>{0, 1, 2, 12}));
  EXPECT_EQ(s2.partial, (std::vector<int>{5, 7}));
  EXPECT_EQ(s2.digitalScores, Fields{""});
  EXPECT_EQ(s2.total, 2);
  const SheetScore& s3 = content.sheets[2];
  EXPECT_EQ(s3.correct, (std::vector<int>{0, 1}));
  EXPECT_EQ(s3.wrong, (std::vector<int>{2, 5, 7, 12}));
  EXPECT_EQ(s3.digitalScores, Fields{"007"});
  EXPECT_EQ(s3.total, 10);

  // Unscored cells outside groups are repainted; scored cells and group cells are not.
  const TextGrid& grid = tables.grid;
  // Only s2's no-mark "-1" cells in columns 9 and 12 turn light red.
  for (int col : {9, 10, 11, 12, 14}) {
    EXPECT_EQ(grid.color(4, col), QbColor::BrightWhite) << col;
    EXPECT_EQ(grid.color(5, col), col == 9 || col == 12 ? QbColor::LightRed : QbColor::BrightWhite)
        << col;
  }
  for (int col : {1, 2, 3, 4, 5, 6, 7, 8, 13}) EXPECT_EQ(grid.color(5, col), std::nullopt) << col;
  EXPECT_EQ(grid.text(2, 7), "1") << "empty points of scored columns are stored";
  EXPECT_EQ(grid.text(2, 9), "") << "unscored columns get no points";
  EXPECT_EQ(grid.text(2, 14), "");
}

TEST(ScoreFile, RunsJoinUpToTheLastWrittenColumn) {
  // Judging by these cases, consecutive columns with the same bare rule form a run whose readings
  // join into its last column, with the earlier run columns left empty; a change of rule or an
  // empty rule ends the run.
  const std::pair<Fields, Fields> cases[] = {
      {{"+", "+", "+"}, {"", "", "abc"}},  {{"+", "+", "-"}, {"", "ab", "c"}},
      {{"-", "-", "+"}, {"", "ab", "c"}},  {{"", "+", "+"}, {"a", "", "bc"}},
      {{"+", "", "+"}, {"a", "b", "c"}},   {{"-", "+", "-"}, {"a", "b", "c"}},
      {{"+ ", "+", "+"}, {"a", "", "bc"}},  // only a bare "+" joins
  };
  for (const auto& [rules, fields] : cases) {
    ResultTables tables = drawnTable({
        {"", "1", "2", "3"},
        {"正答入力"},
        {"配点入力"},
        {"集計入力", rules[0], rules[1], rules[2]},
        {"s.jpg", "a", "b", "c"},
    });
    testing::ScriptedPrompts prompts;
    const SheetScoreLine line = scoreSheetRow(tables, 4, prompts);
    // No column has a key, so all are unscored and the total is 0.
    EXPECT_EQ(line.fields, (Fields{"s.jpg", fields[0], fields[1], fields[2], "0"}))
        << rules[0] << rules[1] << rules[2];
  }
}

TEST(ScoreFile, PointsAndDigitalScoresAreWholeNumbers) {
  // With a single scored column, the field and the total both equal the points.
  const std::pair<const char*, const char*> points[] = {
      {"3", "3"}, {" 3 ", "3"}, {"2.5", "2"}, {"-2", "-2"}, {"abc", "0"}, {"3点", "0"}, {"", "0"},
  };
  // The expected total adds column 1's point and the second digital column's 5; eleven digits
  // overflow int and give INT_MAX.
  const std::pair<const char*, const char*> digital[] = {
      {"12点", "12"}, {"007", "7"}, {"", "0"},     {"0", "0"},
      {"点", "0"},    {"-3", "3"},  {"1.5", "15"}, {"99999999999", "2147483647"},
  };
  for (const auto& [cell, field] : points) {
    ResultTables tables = drawnTable(
        {{"", "1"}, {"正答入力", "A"}, {"配点入力", cell}, {"集計入力"}, {"s.jpg", "A"}});
    testing::ScriptedPrompts prompts;
    EXPECT_EQ(scoreSheetRow(tables, 4, prompts).fields, (Fields{"s.jpg", field, field}))
        << "points '" << cell << "'";
  }
  for (const auto& [cell, field] : digital) {
    ResultTables tables = drawnTable({{"", "1", "デ1", "デ2"},
                                      {"正答入力", "A"},
                                      {"配点入力", "1"},
                                      {"集計入力"},
                                      {"s.jpg", "A", cell, "5"}});
    testing::ScriptedPrompts prompts;
    const SheetScoreLine line = scoreSheetRow(tables, 4, prompts);
    EXPECT_EQ(line.fields,
              (Fields{"s.jpg", "1", field, "5", std::to_string(1 + std::stoll(field) + 5)}))
        << "digital '" << cell << "'";
    EXPECT_EQ(line.score.digitalScores, (Fields{cell, "5"}));
  }
}

TEST(ScoreFile, GroupWithoutFullMarkIsReportedAndSkipped) {
  // Both closing cells hold only a bracket and blanks, so neither group has a full mark. Column 5
  // is plain, and its rate is 1 of 2: (2000 + 2) / 4 = 500 tenths, "50.0".
  ResultTables tables = drawnTable({
      {"", "1", "2", "3", "4", "5"},
      {"正答入力", "A", "B", "C", "D", "E"},
      {"配点入力", "", "", "", "", ""},
      {"集計入力", "(", ")", "{", " }", ""},
      {"s1.jpg", "A", "B", "C", "D", "E"},
      {"s2.jpg", "A", "B", "C", "D", "X"},
  });
  testing::ScriptedPrompts prompts;
  const ScoreFileContent content = scoreFile(tables, prompts);
  ASSERT_EQ(content.lines.size(), 8u);
  EXPECT_EQ(content.lines[4], "s1.jpg,,,,,1,1");
  EXPECT_EQ(content.lines[5], "s2.jpg,,,,,0,0");
  EXPECT_EQ(content.lines[6], "設問番号,,,,,1");
  EXPECT_EQ(content.lines[7], "正答率,,,,,50.0");
  // Two groups on two sheet rows: four reports.
  ASSERT_EQ(prompts.messages.size(), 4u);
  for (const auto& message : prompts.messages)
    EXPECT_EQ(message.text, ")の後ろに満点となる点数を記入してください。");
  EXPECT_EQ(content.sheets[0].correct, std::vector<int>{4});
  EXPECT_TRUE(content.sheets[0].partial.empty());
}

TEST(ScoreFile, GroupNeverClosedLeavesTheRestOfTheRowEmpty) {
  // Column 2 opens a group that is never closed, so columns 2 to 4, the digital one included, give
  // empty fields, no digital score and no paint; column 1 still scores its 2 points.
  ResultTables tables = drawnTable({
      {"", "1", "2", "3", "デ1"},
      {"正答入力", "A", "B", "C", ""},
      {"配点入力", "2", "", "", ""},
      {"集計入力", "", "(", "", ""},
      {"s.jpg", "A", "B", "C", "9"},
  });
  testing::ScriptedPrompts prompts;
  const ScoreFileContent content = scoreFile(tables, prompts);
  EXPECT_EQ(content.lines[4], "s.jpg,2,,,,2");
  EXPECT_EQ(content.lines[5], "設問番号,1,,,");
  EXPECT_EQ(content.lines[6], "正答率,100.0,,,");
  EXPECT_TRUE(content.sheets[0].digitalScores.empty());
  EXPECT_EQ(tables.grid.color(4, 4), std::nullopt) << "cells of an open group are not painted";
}

TEST(ScoreFile, WithoutSheetRowsThereIsNoRateLine) {
  // With no sheet rows, correctRateFields returns nothing and the file ends with the
  // question-number line; column 1 still gets its default point.
  ResultTables tables = drawnTable({
      {"", "1", "2"},
      {"正答入力", "3", ""},
      {"配点入力", "", ""},
      {"集計入力", "", ""},
  });
  testing::ScriptedPrompts prompts;
  const ScoreFileContent content = scoreFile(tables, prompts);
  EXPECT_EQ(content.lines, (Fields{"列番号,1,2,合計点", "正答入力,3,", "配点入力,1,", "集計入力,,",
                                   "設問番号,1,"}));
  EXPECT_TRUE(content.sheets.empty());
  EXPECT_EQ(prompts.mainStatus, (Fields{"処理中...", "処理完了"}));
}

TEST(ScoreFile, WithoutAnswerKeySheetsKeepTheirReadings) {
  // Without keys no column is scored: points stay empty, readings pass through unchanged, and the
  // question and rate lines hold only their labels.
  ResultTables tables = drawnTable(
      {{"", "1", "*2"}, {"正答入力"}, {"配点入力"}, {"集計入力"}, {"s.jpg", "3", "1 2"}});
  testing::ScriptedPrompts prompts;
  const ScoreFileContent content = scoreFile(tables, prompts);
  EXPECT_EQ(content.lines[2], "配点入力,,") << "no points are filled in";
  EXPECT_EQ(content.lines[4], "s.jpg,3,1 2,0");
  EXPECT_EQ(content.lines[5], "設問番号,,");
  EXPECT_EQ(content.lines[6], "正答率,,");
}

TEST(ScoreFile, CorrectRatesRoundHalvesUp) {
  struct Case {
    int sheets;
    int correct;
    const char* rate;
  };
  // 80 sheets with 1 correct give (2000 + 80) / 160 = 13 tenths, "1.3"; 7 sheets with 2 correct
  // give 4007 / 14 = 286, "28.6".
  const Case cases[] = {
      {1, 1, "100.0"}, {1, 0, "0.0"},  {3, 1, "33.3"}, {3, 2, "66.7"}, {8, 1, "12.5"},
      {16, 1, "6.3"},  {7, 2, "28.6"}, {80, 1, "1.3"}, {6, 1, "16.7"}, {5, 5, "100.0"},
  };
  for (const Case& c : cases) {
    // Rows 0 to 3 are drawn, and setRows then adds the sheet rows after them.
    ResultTables tables = drawnTable({{"", "1"}, {"正答入力", " A "}, {"配点入力"}, {"集計入力"}});
    tables.grid.setRows(4 + c.sheets);
    // Trimmed "A " equals trimmed " A ", so the first c.correct sheets count as correct.
    for (int i = 0; i < c.sheets; ++i) tables.grid.setText(4 + i, 1, i < c.correct ? "A " : "B");
    const auto rates = correctRateFields(tables.grid);
    ASSERT_TRUE(rates.has_value());
    EXPECT_EQ(*rates, (Fields{"正答率", c.rate})) << c.correct << " of " << c.sheets;
  }
}

}  // namespace
}  // namespace omr::reader
