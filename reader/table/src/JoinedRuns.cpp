/*
 * Joins the cell texts of runs of neighbouring columns that share the same aggregation rule.
 */
#include "omr/reader/JoinedRuns.h"

#include "omr/reader/ResultColumns.h"
#include "omr/reader/ResultTables.h"

namespace omr::reader {

bool isJoinRule(std::string_view rule) { return rule == "+" || rule == "-"; }

// Only the last column of a run returns the joined text; earlier columns return "". With rule "+"
// in columns 3–5 and texts "1", "2", "3", column 5 gives "123" and columns 3 and 4 give "".
std::string joinedRunField(const TextGrid& grid, int row, int col) {
  const std::string& rule = grid.text(kAggregationRow, col);
  if (col < lastAnswerColumn(grid) && grid.text(kAggregationRow, col + 1) == rule) return {};
  int first = col;
  while (first > 1 && grid.text(kAggregationRow, first - 1) == rule) --first;
  std::string joined;
  for (int c = first; c <= col; ++c) joined += grid.text(row, c);
  return joined;
}

}  // namespace omr::reader
