#pragma once
// Names of settings and controls compare without regard to ASCII case, as the registry does.

#include <algorithm>
#include <string_view>

namespace omr::reader {

inline bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace omr::reader
