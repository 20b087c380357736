#pragma once
// Reading numbers and lists out of cell texts, as the result table's rules need them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omr::reader {

// The text without leading and trailing blanks and tabs.
std::string_view trimBlanks(std::string_view text);

// A whole text that is a (finite, decimal) number, blanks around it allowed.
std::optional<double> parseNumber(std::string_view text);
// A whole text that is a whole number, blanks around it allowed.
std::optional<int> parseWholeNumber(std::string_view text);

// The number a text starts with, after leading blanks; 0 when it starts with none. Cells hold
// measurements and readings that other hands may have edited, so anything else reads as 0.
double leadingNumber(std::string_view text);
// leadingNumber cut to a whole number within the int range.
int leadingWholeNumber(std::string_view text);

// The text split at every separator; an empty text gives no entries.
std::vector<std::string> splitText(std::string_view text, char separator);

// Shortest decimal text of a number ("2", "2.5").
std::string shortNumberText(double value);

}  // namespace omr::reader
