/*
 * Completes the result tables after all sheets are read. Sheets whose first measurement is "-1"
 * get a red name cell and "-1" in every answer column. The grids are then kept as the first
 * readings, the no-mark rule is applied, the cells are painted and the tables are marked unsaved.
 */
#include "omr/reader/Colouring.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/SheetRows.h"

namespace omr::reader {
namespace {

constexpr std::string_view kNoReading = "-1";

// The measurement of column 1 decides whether the whole sheet counts as unread.
bool isUnreadSheet(const ResultTables& tables, int row) {
  return tables.reliGrid.text(row, 1) == kNoReading;
}

void markUnreadSheets(ResultTables& tables) {
  TextGrid& grid = tables.grid;
  for (int row = kFirstSheetRow; row < grid.rows(); ++row) {
    if (!isUnreadSheet(tables, row)) continue;
    grid.setColor(row, 0, QbColor::LightRed);
    for (int col = 1; col <= lastAnswerColumn(grid); ++col) {
      grid.setText(row, col, std::string(kNoReading));
      // Measurements are overwritten only where reliGrid has the cell.
      if (tables.reliGrid.contains(row, col))
        tables.reliGrid.setText(row, col, std::string(kNoReading));
    }
  }
}

}  // namespace

platform::Status finishFilling(ResultTables& tables, const Settings& settings,
                               UserPrompts& prompts) {
  // Unread sheets are marked before the first readings are kept, so that re-reading finds "-1"
  // in them rather than empty cells.
  markUnreadSheets(tables);
  // The copies are taken before noMarkValue runs, so the kept readings hold the values that reRead
  // puts back.
  tables.saveGrid = tables.grid;
  tables.saveReliGrid = tables.reliGrid;
  (void)noMarkValue(tables, settings);
  const platform::Status painted = paintColor(tables, settings, prompts);
  // Marked unsaved even when painting failed.
  tables.saved = false;
  return painted;
}

}  // namespace omr::reader
