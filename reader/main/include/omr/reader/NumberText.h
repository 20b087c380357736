#pragma once
// How the settings code judges stored and typed numbers.

#include <optional>
#include <string_view>

namespace omr::reader {

// An optional sign and decimal digits, nothing else; nothing for anything else or on overflow.
std::optional<long> parseStoredWholeNumber(std::string_view text);

// A decimal number with optional sign, fraction and exponent, between optional spaces ("2.0",
// " -1.5e3 "). Hexadecimal, "inf" and "nan" are not numbers here.
bool isNumberText(std::string_view text);

}  // namespace omr::reader
