#pragma once
// Replacing every occurrence of a text, as the classic Replace function does.

#include <string>
#include <string_view>

namespace omr::reader {

// `text` with every occurrence of `from` (left to right, not overlapping) replaced by `to`.
inline std::string replacedAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string result;
  std::size_t start = 0;
  for (std::size_t pos = text.find(from); pos != std::string_view::npos; pos = text.find(from, start)) {
    result.append(text.substr(start, pos - start)).append(to);
    start = pos + from.size();
  }
  return result.append(text.substr(start));
}

}  // namespace omr::reader
