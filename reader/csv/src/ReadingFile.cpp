/*
 * Produces the reading file's lines from the table: a heading line of the column headings, the
 * input-row lines from inputRowLines, then one line per sheet row. Each sheet line takes the cells
 * as read, except in columns whose aggregation rule joins, where joinedRunField supplies the
 * field.
 */
#include "omr/reader/ReadingFile.h"

#include "CsvText.h"
#include "TableLines.h"
#include "omr/reader/JoinedRuns.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/SheetRows.h"

namespace omr::reader {
namespace {

// One sheet row: a run of "+" or "-" columns gives its joined readings in its last column.
std::vector<std::string> sheetFields(const TextGrid& grid, int row) {
  std::vector<std::string> fields{grid.text(row, 0)};
  for (int col = 1; col <= lastAnswerColumn(grid); ++col) {
    // The rule comes from the aggregation row of the same column, so every sheet joins the same
    // columns.
    const bool joins = isJoinRule(grid.text(kAggregationRow, col));
    fields.push_back(joins ? joinedRunField(grid, row, col) : grid.text(row, col));
  }
  return fields;
}

}  // namespace

std::vector<std::string> readingFileLines(const ResultTables& tables) {
  const TextGrid& grid = tables.grid;
  std::vector<std::string> header{std::string(kReadingFileHeading)};
  for (int col = 1; col <= lastAnswerColumn(grid); ++col) header.push_back(grid.text(kHeaderRow, col));
  std::vector<std::string> lines{joinFields(header)};
  for (std::string& line : inputRowLines(grid)) lines.push_back(std::move(line));
  for (int row = kFirstSheetRow; row < grid.rows(); ++row) lines.push_back(joinFields(sheetFields(grid, row)));
  return lines;
}

}  // namespace omr::reader
