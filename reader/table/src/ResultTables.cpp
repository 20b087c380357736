/*
 * Prepares the result and measurement grids for a reading run. initMarks cuts both grids down to
 * the header and input rows, sets the panel caption, clears the status, and reloads mark and
 * image-area definitions. reuseMarks only drops the sheet rows, so it keeps the columns, the
 * input-row entries and the definitions.
 */
#include "omr/reader/ResultTables.h"

#include <utility>

#include "omr/reader/LayoutDefinitions.h"

namespace omr::reader {
namespace {

// The header and the three input rows, with the input rows' labels in the name column.
void resetToInputRows(TextGrid& grid) {
  grid.setCols(1);
  grid.clearCells();
  grid.setRows(kFirstSheetRow);
  grid.setText(kAnswerKeyRow, 0, std::string(kAnswerKeyRowLabel));
  grid.setText(kPointsRow, 0, std::string(kPointsRowLabel));
  grid.setText(kAggregationRow, 0, std::string(kAggregationRowLabel));
}

}  // namespace

void initMarks(ResultTables& tables, UserPrompts& prompts, const LayoutFiles& layoutFiles) {
  resetToInputRows(tables.grid);
  // The measurement grid is cut to one column as well, but its input rows get no labels.
  tables.reliGrid.setCols(1);
  tables.reliGrid.clearCells();
  tables.reliGrid.setRows(kFirstSheetRow);
  tables.readErrorReasons.clear();
  tables.caption = std::string(kResultPanelCaption);
  prompts.setStatus(StatusLine::ResultPanel, "");

  LayoutDefinitions definitions = readLayoutDefinitions(layoutFiles);
  tables.markDefinitions = std::move(definitions.marks);
  tables.imageAreaDefinitions = std::move(definitions.imageAreas);
}

void reuseMarks(ResultTables& tables) {
  // Columns are left as they are, so the answer key, points and aggregation entries survive a
  // rerun.
  tables.grid.setRows(kFirstSheetRow);
  tables.reliGrid.setRows(kFirstSheetRow);
  tables.readErrorReasons.clear();
}

}  // namespace omr::reader
