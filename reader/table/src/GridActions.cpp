/*
 * Classifies grid cells (sheet answer cells, editable cells, unread sheets) for the click and key
 * handlers. It also maps a cell to its show action and a sheet row to its scanned files.
 */
#include "omr/reader/GridActions.h"

#include "omr/reader/ResultColumns.h"

namespace omr::reader {
namespace {

constexpr std::string_view kUnreadMeasurement = "-1";
constexpr int kFirstQuestionColumn = 1;

// Column 0 is left out, so only columns 1 through lastAnswerColumn count.
bool isAnswerColumn(const TextGrid& grid, int col) {
  return col >= kFirstQuestionColumn && col <= lastAnswerColumn(grid);
}

}  // namespace

bool isSheetAnswerCell(const TextGrid& grid, CellPosition cell) {
  return cell.row >= kFirstSheetRow && grid.contains(cell.row, cell.col) &&
         isAnswerColumn(grid, cell.col);
}

// Unlike isSheetAnswerCell, this also accepts the rows between the header and the first sheet.
bool isEditableCell(const TextGrid& grid, CellPosition cell) {
  return cell.row > kHeaderRow && grid.contains(cell.row, cell.col) &&
         isAnswerColumn(grid, cell.col);
}

// A sheet is unreadable when its first question's measurement is "-1". Rows above the sheets never
// count.
bool isUnreadableSheet(const ResultTables& tables, int row) {
  return row >= kFirstSheetRow &&
         tables.reliGrid.text(row, kFirstQuestionColumn) == kUnreadMeasurement;
}

// Gives an empty action outside sheet answer cells. Digital columns show their score instead of
// the scan.
GridAction cellShowAction(const TextGrid& grid, CellPosition cell) {
  if (!isSheetAnswerCell(grid, cell)) return {};
  return {isDigitalColumn(grid, cell.col) ? GridActionKind::ShowDigitalScore
                                          : GridActionKind::ShowScannedImage};
}

// Each sheet's files sit consecutively in inputFiles. In a two-sided read, the row at
// kFirstSheetRow + 2 takes indexes 4 and 5. Indexes past the list's end are skipped, and rows
// above the sheets give nothing.
std::vector<std::string> scannedFilesOfRow(const std::vector<std::string>& inputFiles,
                                           bool twoSided, int row) {
  const int sheetIndex = row - kFirstSheetRow;
  if (sheetIndex < 0) return {};
  const int filesPerSheet = twoSided ? 2 : 1;
  std::vector<std::string> files;
  for (int side = 0; side < filesPerSheet; ++side) {
    const auto index = static_cast<std::size_t>(sheetIndex * filesPerSheet + side);
    if (index < inputFiles.size()) files.push_back(inputFiles[index]);
  }
  return files;
}

}  // namespace omr::reader
