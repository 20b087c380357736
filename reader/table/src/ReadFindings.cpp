/*
 * Counts what the read found across the sheets: unreadable sheets, blank sheets and answer cells
 * marked twice or more.
 */
#include "omr/reader/ReadFindings.h"

#include <cstdlib>

#include "omr/reader/GridActions.h"
#include "omr/reader/ResultColumns.h"

namespace omr::reader {
namespace {

constexpr std::string_view kNoMarkText = "-1";

}  // namespace

// Statuses -2 and -3 have their own reasons. Any other status gets a generic text that includes
// the number.
std::string readErrorReason(int status) {
  if (status == -2) return std::string(kImageNotReadReason);
  if (status == -3) return std::string(kMarksNotFoundReason);
  return "読取エラー（状態 " + std::to_string(status) + "）";
}

bool hasTwoOrMoreMarks(const ResultTables& tables, int row, int col) {
  if (isMultiAnswerColumn(tables.grid, col) || isDigitalColumn(tables.grid, col)) return false;
  // Multi-answer and digital columns never count. atoi reads non-numeric text as 0.
  return std::atoi(tables.reliGrid.text(row, markedCountColumn(tables, col)).c_str()) >= 2;
}

bool isBlankSheet(const ResultTables& tables, int row) {
  const TextGrid& grid = tables.grid;
  // Unreadable sheets are never blank. The cell kTrailingColumns from the right must also hold
  // "0".
  if (isUnreadableSheet(tables, row) || grid.text(row, grid.cols() - kTrailingColumns) != "0") return false;
  bool anySingleAnswer = false;
  for (int col = 1; col <= lastAnswerColumn(grid); ++col) {
    if (isMultiAnswerColumn(grid, col) || isDigitalColumn(grid, col)) continue;
    if (grid.text(row, col) != kNoMarkText) return false;
    anySingleAnswer = true;
  }
  // Needs at least one single-answer column, and every one of them must hold "-1".
  return anySingleAnswer;
}

ReadFindings countReadFindings(const ResultTables& tables) {
  ReadFindings findings;
  for (int row = kFirstSheetRow; row < tables.grid.rows(); ++row) {
    // Unreadable sheets are counted and skipped, so they add nothing to the other two counts.
    if (isUnreadableSheet(tables, row)) {
      ++findings.unreadable;
      continue;
    }
    if (isBlankSheet(tables, row)) ++findings.blankSheets;
    for (int col = 1; col <= lastAnswerColumn(tables.grid); ++col) {
      if (hasTwoOrMoreMarks(tables, row, col)) ++findings.twoOrMoreMarks;
    }
  }
  return findings;
}

}  // namespace omr::reader
