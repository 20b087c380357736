#include "omr/reader/CellEdits.h"


#include "omr/reader/ResultColumns.h"

namespace omr::reader {

std::string withoutFieldSeparators(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (c == ',') {
      kept += kWideComma;
    } else if (c != '\r' && c != '\n') {
      kept += c;
    }
  }
  return kept;
}

void setCellByHand(ResultTables& tables, CellPosition cell, std::string text,
                   bool dropMeasurement) {
  tables.grid.setText(cell.row, cell.col, withoutFieldSeparators(text));
  tables.saved = false;
  // The measurement table has no columns for digital scores: its cell at a digital column's
  // index belongs to something else (a marked count, once enough columns were inserted).
  const bool hasMeasurement =
      !isDigitalColumn(tables.grid, cell.col) && tables.reliGrid.contains(cell.row, cell.col);
  if (!dropMeasurement || !hasMeasurement) return;
  tables.reliGrid.setText(cell.row, cell.col, std::string(kNoMeasurement));
  // A corrected sheet cell loses its doubt colour at once, as recolouring would paint it.
  if (cell.row >= kFirstSheetRow) tables.grid.setColor(cell.row, cell.col, QbColor::BrightWhite);
}

bool confirmAndClearCell(ResultTables& tables, UserPrompts& prompts, CellPosition cell) {
  if (!tables.grid.contains(cell.row, cell.col)) return false;
  const MessageAnswer answer =
      prompts.showMessage(kClearQuestion, "", MessageIcon::Warning, MessageButtons::YesNoCancel);
  if (answer != MessageAnswer::Yes) return false;
  tables.grid.setText(cell.row, cell.col, "");
  tables.saved = false;
  return true;
}

}  // namespace omr::reader
