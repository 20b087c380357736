#pragma once
// Lines of the result table that several result files share.

#include <string>
#include <vector>

#include "omr/reader/TextGrid.h"

namespace omr::reader {

// The answer key, points and aggregation rows, columns 0 to cols - 3, as they stand.
std::vector<std::string> inputRowLines(const TextGrid& grid);

}  // namespace omr::reader
