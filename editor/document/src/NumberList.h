#pragma once
// The C runtime number reading the layout format is defined by (atoi, sscanf "%d,%d,..."),
// locale-free and saturating instead of overflowing.

#include <string_view>

namespace omr::editor::detail {

// Leading white space, optional sign, decimal digits; 0 when there is no number.
int parseLeadingInt(std::string_view text);

// Fills values[0..] in order until a number or a "," between numbers does not match, leaving
// the rest untouched; returns how many were read.
int scanIntList(std::string_view text, int* values, int count);

}  // namespace omr::editor::detail
