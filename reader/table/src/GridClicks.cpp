/*
 * Maps a mouse click on the result grid to a GridAction without carrying it out. Header rows and
 * cells outside the grid give no action for any button.
 */
#include "omr/reader/GridClicks.h"

#include "omr/reader/CellEdits.h"
#include "omr/reader/ResultColumns.h"

namespace omr::reader {
namespace {

bool isInputRow(int row) { return row > kHeaderRow && row < kFirstSheetRow; }

// Asks to clear the cell, except on an unreadable sheet, where only a status text is returned.
GridAction shiftLeftClick(const ResultTables& tables, CellPosition cell) {
  if (isUnreadableSheet(tables, cell.row))
    return {GridActionKind::ShowStatus, std::string(kCannotClearStatus)};
  return {GridActionKind::AskClear};
}

GridAction leftClick(const TextGrid& grid, CellPosition cell) {
  if (isInputRow(cell.row)) {
    if (!isEditableCell(grid, cell)) return {};
    // Input rows open the editor on editable cells with the cell's current text.
    return {GridActionKind::OpenEditor, grid.text(cell.row, cell.col), true, false};
  }
  // On a sheet row, the name column opens that sheet's scanned files.
  if (cell.col == 0) return {GridActionKind::OpenScannedFiles};
  return cellShowAction(grid, cell);
}

GridAction rightClick(const TextGrid& grid, CellPosition cell) {
  // On input rows only the upper column bound is checked, so column 0 also opens the input box.
  const bool inputBoxCell =
      isInputRow(cell.row) ? cell.col <= lastAnswerColumn(grid) : isSheetAnswerCell(grid, cell);
  return inputBoxCell ? GridAction{GridActionKind::OpenInputBox} : GridAction{};
}

}  // namespace

GridAction actionForClick(const ResultTables& tables, CellPosition cell, MouseButton button,
                          bool shift) {
  if (cell.row <= kHeaderRow || !tables.grid.contains(cell.row, cell.col)) return {};
  switch (button) {
    case MouseButton::Left:
      return shift ? shiftLeftClick(tables, cell) : leftClick(tables.grid, cell);
    case MouseButton::Right:
      return rightClick(tables.grid, cell);
    case MouseButton::Other:
      break;
  }
  return {};
}

}  // namespace omr::reader
