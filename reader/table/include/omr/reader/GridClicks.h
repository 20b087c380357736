#pragma once
// The mouse bindings of the result table, acting on the release of a button over a cell.

#include "omr/reader/GridActions.h"

namespace omr::reader {

enum class MouseButton { Left, Right, Other };

// The action for a button released over `cell` (a release outside the table does nothing):
//   Shift + left  row below the header   ask to clear the cell; on a sheet that could not be
//                                        read the status kCannotClearStatus instead
//   left          name cell of a sheet   open its scan(s) with their application
//   left          input row (1 to 3)     editor with the cell's text, all selected
//   left          sheet answer cell      show the cell (cellShowAction), as Space does
//   right         input row (1 to 3)     input box (the name column counts as column 1)
//   right         sheet answer cell      input box
// The editor and the input box never open on the two trailing columns.
GridAction actionForClick(const ResultTables& tables, CellPosition cell, MouseButton button,
                          bool shift);

}  // namespace omr::reader
