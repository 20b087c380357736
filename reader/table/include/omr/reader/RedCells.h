#pragma once
// Jumping between doubtful (light red) cells of the sheet rows, in reading order: along a row,
// then on to the next row from its first answer column. The scan stops at the table's ends.

#include <optional>

#include "omr/reader/GridActions.h"

namespace omr::reader {

// The first light-red answer cell after `from`: right of it in its row, then in the rows below
// from column 1. Nothing when there is none.
std::optional<CellPosition> nextRedCell(const TextGrid& grid, CellPosition from);
// The last light-red answer cell before `from`: left of it in its row, then in the rows above
// from the last answer column leftwards. Nothing when there is none.
std::optional<CellPosition> previousRedCell(const TextGrid& grid, CellPosition from);

}  // namespace omr::reader
