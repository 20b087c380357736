/*
 * Parses and prints the numbers found in table and settings text. The strict parsers accept only a
 * whole trimmed text. The lenient ones read a leading number and fall back to 0. splitText breaks
 * separated lists into fields.
 */
#include "omr/reader/TextNumbers.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace omr::reader {
namespace {

// Only spaces and tabs count as blanks, not line breaks.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Decimal only: from_chars would also take "inf" and "nan".
bool startsLikeNumber(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  if (!text.empty() && text[0] == '.') text.remove_prefix(1);
  return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// The number at the start of text and how many characters it took.
std::optional<double> numberPrefix(std::string_view text, std::size_t& used) {
  if (!startsLikeNumber(text)) return std::nullopt;
  // from_chars rejects a leading '+', so it is skipped here and counted back into used: "+1.5x"
  // uses 4 characters.
  const bool plus = text[0] == '+';
  if (plus) text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || !std::isfinite(value)) return std::nullopt;
  used = static_cast<std::size_t>(end - text.data()) + (plus ? 1 : 0);
  return value;
}

}  // namespace

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<double> parseNumber(std::string_view text) {
  text = trimBlanks(text);
  std::size_t used = 0;
  const auto value = numberPrefix(text, used);
  if (!value || used != text.size()) return std::nullopt;
  return value;
}

std::optional<int> parseWholeNumber(std::string_view text) {
  text = trimBlanks(text);
  // One '+' is dropped because from_chars only accepts '-'. Decimals, trailing text and
  // out-of-range values all fail.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Trailing text is ignored, and text without a leading number gives 0: "12abc" gives 12.
double leadingNumber(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  std::size_t used = 0;
  return numberPrefix(text, used).value_or(0.0);
}

int leadingWholeNumber(std::string_view text) {
  // Truncates toward zero and saturates: "-1.9" gives -1 and "1e20" gives INT_MAX.
  const double value = std::trunc(leadingNumber(text));
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

std::vector<std::string> splitText(std::string_view text, char separator) {
  std::vector<std::string> parts;
  // Empty text yields no fields, yet "," yields two empty ones. Any non-empty text with n
  // separators gives n + 1 fields.
  if (text.empty()) return parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    // On the last field end is npos, and substr clamps the length to the rest of the text.
    parts.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

std::string shortNumberText(double value) {
  char buffer[32];
  // to_chars without a format gives the shortest text that reads back exactly, so 3.0 prints "3".
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

}  // namespace omr::reader
