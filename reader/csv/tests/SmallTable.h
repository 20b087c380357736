#pragma once
// One small result table, checked by hand against the files in data/: a plain scored question,
// a letter question with an empty points cell, a multi-answer question, a "+" run of a katakana
// and a number question, and a digital-scoring column.

#include <string>
#include <vector>

#include "omr/reader/ResultColumns.h"
#include "omr/reader/ResultTables.h"

namespace omr::reader::testing {

inline constexpr const char* kSmallTableFolder = CSV_TEST_DATA;

inline ResultTables tableOfRows(const std::vector<std::vector<std::string>>& rows,
                                std::vector<std::string> markKinds) {
  ResultTables tables;
  const int cols = static_cast<int>(rows.front().size()) + kTrailingColumns;
  tables.grid = TextGrid(static_cast<int>(rows.size()), cols);
  // Measured densities well above every threshold; multi-answer cells hold no dot counts.
  tables.reliGrid = TextGrid(static_cast<int>(rows.size()), 2 * cols);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const int row = static_cast<int>(r);
      const int col = static_cast<int>(c);
      tables.grid.setText(row, col, rows[r][c]);
      if (row >= kFirstSheetRow && col > 0) tables.reliGrid.setText(row, col, "999");
    }
  }
  tables.grid.setText(kHeaderRow, cols - 1, std::string(kSkewHeading));
  tables.markKinds = std::move(markKinds);
  return tables;
}

inline ResultTables smallTable() {
  return tableOfRows({{"", "1", "2", "*3", "4", "5", "デ1"},
                      {"正答入力", "2", "A", "1 3", "", "", ""},
                      {"配点入力", "3", "", "2", "", "", ""},
                      {"集計入力", "", "", "", "+", "+", ""},
                      {"a.jpg", "2", "B", "3 1", "ｱ", "2", "85"},
                      {"b.jpg", "-1", "A", "1", "ｲ", "2", "7点"}},
                     {"0", "2", "0", "4", "0"});
}

// The texts of one row, every column.
inline std::vector<std::string> rowTexts(const TextGrid& grid, int row) {
  std::vector<std::string> texts;
  for (int col = 0; col < grid.cols(); ++col) texts.push_back(grid.text(row, col));
  return texts;
}

}  // namespace omr::reader::testing
