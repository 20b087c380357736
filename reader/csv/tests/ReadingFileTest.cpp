/*
 * Checks that readingFileLines drops the empty and rotation columns and joins runs of aggregation
 * rules. Adjacent columns with the same "+" or "-" rule put their joined readings in the run's
 * last column and leave the earlier ones empty. A "+" with no neighbour, and a column without a
 * rule, keep their reading.
 */
#include "omr/reader/ReadingFile.h"

#include <gtest/gtest.h>

namespace omr::reader {
namespace {

// The first row sets the column count, so each row must be at least that long and there must be at
// least one row.
ResultTables tableOf(const std::vector<std::vector<std::string>>& rows) {
  ResultTables tables;
  tables.grid.setRows(static_cast<int>(rows.size()));
  tables.grid.setCols(static_cast<int>(rows.front().size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < static_cast<int>(rows.front().size()); ++c) {
      tables.grid.setText(r, c, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    }
  }
  return tables;
}

TEST(ReadingFile, JoinsPlusAndMinusRunsSeparately) {
  const ResultTables tables = tableOf({
      {"", "1", "2", "3", "4", "5", "*6", "", "歪み"},
      {"正答入力", "A", "", "", "", "", "", "", ""},
      {"配点入力", "", "", "", "", "", "", "", ""},
      {"集計入力", "+", "+", "-", "-", "", "+", "", ""},
      {"a.jpg", "1", "2", "3", "4", "-1", "1 3", "0", "2"},
  });
  // Columns 1 and 2 under "+" become ",12", columns 3 and 4 under "-" become ",34", column 5 keeps
  // "-1" and the lone "+" column 6 keeps "1 3".
  EXPECT_EQ(readingFileLines(tables),
            (std::vector<std::string>{"列番号,1,2,3,4,5,*6", "正答入力,A,,,,,", "配点入力,,,,,,",
                                      "集計入力,+,+,-,-,,+", "a.jpg,,12,,34,-1,1 3"}));
}

}  // namespace
}  // namespace omr::reader
