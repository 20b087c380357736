/*
 * Turns the answer key, points and aggregation rows of a grid into joined CSV lines, taking
 * columns 0 through lastAnswerColumn inclusive.
 */
#include "TableLines.h"

#include "CsvText.h"
#include "omr/reader/ResultColumns.h"

namespace omr::reader {

std::vector<std::string> inputRowLines(const TextGrid& grid) {
  std::vector<std::string> lines;
  for (int row = kAnswerKeyRow; row <= kAggregationRow; ++row) {
    std::vector<std::string> fields;
    for (int col = 0; col <= lastAnswerColumn(grid); ++col) fields.push_back(grid.text(row, col));
    lines.push_back(joinFields(fields));
  }
  return lines;
}

}  // namespace omr::reader
