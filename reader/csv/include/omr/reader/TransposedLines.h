#pragma once
// Result files written with rows and columns swapped, so that a spreadsheet shows one sheet per
// column.

#include <string>
#include <vector>

#include "omr/reader/TextGrid.h"

namespace omr::reader {

// The lines split at commas into `scratch` (one row per line, as many columns as the longest
// line has fields, missing fields empty), then read out column by column: line j holds field j
// of every line, in line order.
std::vector<std::string> transposedLines(const std::vector<std::string>& lines, TextGrid& scratch);

}  // namespace omr::reader
