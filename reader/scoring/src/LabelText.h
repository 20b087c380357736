#pragma once
// Labels in answer-key and reading cells: separated by ASCII blanks only (a full-width blank is
// part of a label), as they are typed into the table.

#include <string>
#include <string_view>
#include <vector>

namespace omr::reader {

std::string_view trimSpaces(std::string_view text);

// The blank-separated items of a text, blank runs folded; an all-blank text has no items.
std::vector<std::string> blankItems(std::string_view text);

}  // namespace omr::reader
