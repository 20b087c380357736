/*
 * Drops NUL bytes, line breaks and blanks from a text, keeping every other byte in order.
 */
#include "omr/reader/CompactText.h"

namespace omr::reader {

std::string compactText(std::string_view text) {
  // The length 4 keeps the leading NUL, which would otherwise end the view.
  static constexpr std::string_view kRemoved("\0\n\r ", 4);
  std::string compact;
  compact.reserve(text.size());
  for (const char c : text) {
    if (kRemoved.find(c) == std::string_view::npos) compact += c;
  }
  return compact;
}

}  // namespace omr::reader
