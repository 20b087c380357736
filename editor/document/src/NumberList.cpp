/*
 * Reads decimal integers without the locale, clamped to the int range. readInt does the scanning
 * for both entry points. parseLeadingInt returns 0 when nothing matches. scanIntList chains
 * readInt over comma-separated numbers into a caller's array.
 */
#include "NumberList.h"

#include <algorithm>
#include <limits>

namespace omr::editor::detail {
namespace {

// Accepts space and the characters '\t' through '\r', the same set isspace uses in the C locale.
bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Characters used by the number at the start of text (0 when there is none), as %d reads it.
std::size_t readInt(std::string_view text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && isCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t firstDigit = i;
  // Capping the magnitude at INT_MAX + 1 keeps long digit runs from overflowing a long long.
  // "-2147483648" still reaches INT_MIN exactly, while "2147483648" clamps to INT_MAX.
  constexpr long long kCap = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
  long long magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = std::min(kCap, magnitude * 10 + (text[i] - '0'));
  }
  // A sign with no digits after it, as in "-x", counts as no number, and value stays untouched.
  if (i == firstDigit) return 0;
  value = static_cast<int>(std::clamp<long long>(negative ? -magnitude : magnitude,
                                                 std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max()));
  return i;
}

}  // namespace

int parseLeadingInt(std::string_view text) {
  int value = 0;
  readInt(text, value);
  return value;
}

int scanIntList(std::string_view text, int* values, int count) {
  int read = 0;
  while (read < count) {
    if (read > 0) {
      // Each later number needs a comma directly before it. "1, 2" reads two numbers, because
      // readInt skips the space after the comma, but "1 ,2" reads only one.
      if (text.empty() || text.front() != ',') break;
      text.remove_prefix(1);
    }
    const std::size_t used = readInt(text, values[read]);
    if (used == 0) break;
    text.remove_prefix(used);
    ++read;
  }
  return read;
}

}  // namespace omr::editor::detail
