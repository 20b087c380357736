#pragma once
// A result table as a run leaves it, for the editing tests: sheet 1 (row 4) read, sheet 2
// (row 5) not readable, sheet 3 (row 6) read. Columns: 1, 2 and 4 single-answer questions, 3 a
// multi-answer question, 5 the digital-scoring column "デ1", 6 and 7 rotation flag and skew.

#include <gtest/gtest.h>

#include "omr/reader/SheetRows.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader::testing {

inline constexpr int kDigitalColumn = 5;
inline constexpr int kRotationColumn = 6;
inline constexpr int kSkewColumn = 7;
inline constexpr int kReadRow = 4;
inline constexpr int kUnreadableRow = 5;
inline constexpr int kLastRow = 6;

inline ResultTables editingTable() {
  ScriptedPrompts prompts;
  ResultTables tables;
  initMarks(tables, prompts, {});
  placeSheetResult(tables, Settings{}, 1,
                   {"a.jpg", "2,1,-1,3", "9.0,1.0,0.0,9.0", "1,1,2,1", 0, -1, "0,0,0,0"});
  placeMultiAnswers(tables, 1, {"2"}, {"300,0,0"});
  placeErrorRow(tables, 2, "b.jpg");
  placeSheetResult(tables, Settings{}, 3,
                   {"c.jpg", "1,2,-1,4", "0.5,9.0,0.0,9.0", "1,1,1,1", 0, -1, "0,0,0,0"});
  placeMultiAnswers(tables, 3, {"2"}, {"0,300,0"});
  insertGridColumn(tables, kDigitalColumn, 500);
  tables.grid.setText(kHeaderRow, kDigitalColumn, "デ1");
  EXPECT_TRUE(finishFilling(tables, Settings{}, prompts));
  EXPECT_EQ(tables.grid.cols(), 8);
  return tables;
}

}  // namespace omr::reader::testing
