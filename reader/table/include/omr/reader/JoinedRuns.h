#pragma once
// Joining rules of the aggregation row: a maximal run of adjacent columns with the same rule,
// "+" or "-", is written to the result files as one text, the readings of the run concatenated
// in column order into the run's last column. A "+" run directly followed by a "-" run is two
// runs.

#include <string>
#include <string_view>

#include "omr/reader/TextGrid.h"

namespace omr::reader {

bool isJoinRule(std::string_view rule);

// The file field of column `col` (whose rule joins) in `row`: the run's joined readings when the
// column ends its run (the next column has another rule, or `col` is the last answer column),
// else the empty text.
std::string joinedRunField(const TextGrid& grid, int row, int col);

}  // namespace omr::reader
