#include "omr/reader/ReadingFile.h"

#include "omr/platform/Files.h"
#include "omr/reader/ResultColumns.h"

namespace omr::reader {
namespace {

std::string joinFields(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += fields[i];
  }
  return line;
}

bool isJoinRule(const std::string& rule) { return rule == "+" || rule == "-"; }

// One sheet row: a maximal run of adjacent columns with the same joining rule ("+" or "-")
// puts its readings, concatenated, into the run's last column and leaves the others empty.
std::vector<std::string> sheetFields(const TextGrid& grid, int row) {
  const int last = lastAnswerColumn(grid);
  std::vector<std::string> fields{grid.text(row, 0)};
  std::string joined;
  for (int col = 1; col <= last; ++col) {
    const std::string& rule = grid.text(kAggregationRow, col);
    if (!isJoinRule(rule)) {
      fields.push_back(grid.text(row, col));
      continue;
    }
    joined += grid.text(row, col);
    const bool runEnds = col == last || grid.text(kAggregationRow, col + 1) != rule;
    fields.push_back(runEnds ? joined : std::string());
    if (runEnds) joined.clear();
  }
  return fields;
}

}  // namespace

std::vector<std::string> readingFileLines(const ResultTables& tables) {
  const TextGrid& grid = tables.grid;
  const int last = lastAnswerColumn(grid);
  std::vector<std::string> lines;
  std::vector<std::string> header{"列番号"};
  for (int col = 1; col <= last; ++col) header.push_back(grid.text(kHeaderRow, col));
  lines.push_back(joinFields(header));
  for (int row = kAnswerKeyRow; row <= kAggregationRow; ++row) {
    std::vector<std::string> fields;
    for (int col = 0; col <= last; ++col) fields.push_back(grid.text(row, col));
    lines.push_back(joinFields(fields));
  }
  for (int row = kFirstSheetRow; row < grid.rows(); ++row) lines.push_back(joinFields(sheetFields(grid, row)));
  return lines;
}

platform::Status writeReadingFile(const std::filesystem::path& file, ResultTables& tables) {
  platform::Status written = platform::writeCp932Lines(file, readingFileLines(tables));
  if (written) tables.saved = true;
  return written;
}

}  // namespace omr::reader
