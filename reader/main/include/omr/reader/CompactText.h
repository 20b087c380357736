#pragma once
// Cleaning of texts read from the settings store before they are judged.

#include <string>
#include <string_view>

namespace omr::reader {

// The text without NUL, line feed, carriage return and space characters. A stored value made
// only of these counts as missing, and a check-box state is read from what remains.
std::string compactText(std::string_view text);

}  // namespace omr::reader
