/*
 * Keeps track of the cell open in the in-place editor and commits the text typed into it.
 */
#include "omr/reader/InPlaceEditor.h"

#include <algorithm>
#include <string>

#include "omr/platform/HalfWidth.h"
#include "omr/reader/CellEdits.h"

namespace omr::reader {

CellPosition commitEditorText(ResultTables& tables, CellPosition cell, std::string_view text) {
  // Full-width text is converted to half-width before setCellByHand stores it.
  setCellByHand(tables, cell, platform::toHalfWidth(text));
  // Editing moves one cell to the right, staying on the last column once there.
  return {cell.row, std::min(cell.col + 1, tables.grid.cols() - 1)};
}

void InPlaceEditor::open(CellPosition cell, bool openedByEnter) {
  m_cell = cell;
  // While this flag is set, enterPressed commits nothing. Only close clears it.
  m_openingEnterHeld = openedByEnter;
}

std::optional<CellPosition> InPlaceEditor::enterPressed(ResultTables& tables,
                                                        std::string_view text) {
  if (!m_cell || m_openingEnterHeld) return std::nullopt;
  const CellPosition cell = *m_cell;
  // Closed before the checks, so the editor ends up shut even when the cell is no longer in the
  // grid.
  close();
  if (!tables.grid.contains(cell.row, cell.col)) return std::nullopt;
  return commitEditorText(tables, cell, text);
}

void InPlaceEditor::close() {
  m_cell.reset();
  m_openingEnterHeld = false;
}

}  // namespace omr::reader
