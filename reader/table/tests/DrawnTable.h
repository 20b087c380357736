#pragma once
// Result tables drawn as rows of cell texts for scoring tests: row 0 the headers, rows 1 to 3 the
// answer key, points and rules, then one row per sheet; column 0 the row label or image name.
// The rotation and skew columns are added on the right, as the batch run leaves them.

#include <algorithm>
#include <string>
#include <vector>

#include "omr/reader/ResultColumns.h"
#include "omr/reader/ResultTables.h"

namespace omr::reader::testing {

using DrawnRows = std::vector<std::vector<std::string>>;

inline ResultTables drawnTable(const DrawnRows& rows) {
  std::size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.size());
  ResultTables tables;
  tables.grid = TextGrid(static_cast<int>(rows.size()), static_cast<int>(width) + kTrailingColumns);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      tables.grid.setText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
  }
  return tables;
}

}  // namespace omr::reader::testing
