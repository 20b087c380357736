/*
 * Reimplements atoi, atof, _gcvt-style formatting and a "%d,%d" sscanf over string views. readInt
 * is the shared integer reader: cAtoi keeps only its value, while scanIntList also uses the count
 * of characters it consumed to step to the next comma. cAtof goes through strtod_l with a fixed C
 * locale and cGcvt through std::to_chars, so neither depends on LC_NUMERIC.
 */
#include "omr/layout/CNumbers.h"

#include <charconv>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <algorithm>
#include <limits>

namespace omr::layout {
namespace {

// Matches the characters isspace accepts in the C locale: blank plus tab, newline, vertical tab,
// form feed and carriage return (9 to 13).
bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view skipSpace(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isCSpace(text[i])) ++i;
  return text.substr(i);
}

// Reads an optionally signed decimal integer at the start of text (after white space, as %d
// does). Returns the number of characters used, 0 when there is no number.
std::size_t readInt(std::string_view text, int& value) {
  const std::size_t spaces = text.size() - skipSpace(text).size();
  std::size_t i = spaces;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t firstDigit = i;
  long long magnitude = 0;
  // Capping the magnitude at INT_MAX + 1 keeps the long long from overflowing on long digit runs
  // and still lets "-2147483648" reach INT_MIN exactly; "99999999999" caps at 2147483648 and the
  // clamp below turns it into 2147483647.
  constexpr long long kCap = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    magnitude = std::min(kCap, magnitude * 10 + (text[i] - '0'));
    ++i;
  }
  // A sign with no digits counts as no number, and value is left untouched, which scanIntList
  // relies on to keep earlier values.
  if (i == firstDigit) return 0;
  const long long signedValue = negative ? -magnitude : magnitude;
  value = static_cast<int>(std::clamp<long long>(signedValue, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max()));
  return i;
}

}  // namespace

int cAtoi(std::string_view text) {
  int value = 0;
  readInt(text, value);
  return value;
}

double cAtof(std::string_view text) {
  // strtod_l with the "C" locale: the host program may have switched LC_NUMERIC.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  // The copy supplies the NUL terminator strtod_l needs, since a string_view need not end in one;
  // cutting at an embedded NUL stops where the C function would stop.
  const std::string terminated(text.substr(0, text.find('\0')));
  return strtod_l(terminated.c_str(), nullptr, cLocale);
}

std::string cGcvt(double value, int digits) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  // Scientific form first: it gives the correctly rounded digits and the exponent after
  // rounding. to_chars ignores the process locale.
  char scientific[64];
  auto result = std::to_chars(scientific, scientific + sizeof scientific, value,
                              std::chars_format::scientific, digits - 1);
  const std::string_view text(scientific, static_cast<std::size_t>(result.ptr - scientific));
  const std::size_t ePos = text.find('e');
  const int exponent = cAtoi(text.substr(ePos + 1));
  // The exponent comes from the rounded scientific form, so 9999999.6 with 7 digits rounds to
  // 1.000000e+07, exponent 7, and takes the exponent form.
  const bool exponential = exponent < -1 || exponent > digits - 1;

  std::string mantissa;
  if (exponential) {
    mantissa = text.substr(0, ePos);
  } else {
    char fixed[64];
    result = std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed,
                           digits - 1 - exponent);
    mantissa.assign(fixed, result.ptr);
  }
  // The point is added before zeros are stripped, so "1234567" becomes "1234567." and the loop
  // stops at the point instead of eating integer zeros.
  if (mantissa.find('.') == std::string::npos) mantissa += '.';
  while (mantissa.back() == '0') mantissa.pop_back();
  if (exponential) {
    const std::string magnitude = std::to_string(std::abs(exponent));
    mantissa += exponent < 0 ? "e-" : "e+";
    // The exponent is zero-padded to at least three digits: -2 gives "e-002".
    mantissa += std::string(magnitude.size() < 3 ? 3 - magnitude.size() : 0, '0') + magnitude;
  }
  return mantissa;
}

int scanIntList(std::string_view text, int* values, int count) {
  int read = 0;
  while (read < count) {
    if (read > 0) {
      // Only a comma directly after the previous number separates; readInt then skips any blanks
      // after it.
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

}  // namespace omr::layout
