/*
 * Recognises number text in two forms: parseStoredWholeNumber reads a base-ten whole number that
 * must fill the text exactly, and isNumberText accepts a decimal with optional sign, fraction and
 * exponent, with blanks allowed around it. The helpers share a position that each one moves past
 * what it consumed.
 */
#include "omr/reader/NumberText.h"

#include <charconv>

namespace omr::reader {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Advances past a run of digits; returns how many there were.
std::size_t skipDigits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && isDigit(text[pos])) ++pos;
  return pos - start;
}

void skipSign(std::string_view text, std::size_t& pos) {
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
}

std::string_view trimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // Both ends exist here because a non-blank was found, so "  7 " gives "7".
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::optional<long> parseStoredWholeNumber(std::string_view text) {
  // from_chars takes '-' but no '+'.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Rejects "+" alone and "+-5"; from_chars would otherwise read the latter as minus five.
    if (text.empty() || !isDigit(text.front())) return std::nullopt;
  }
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow, no digits, or extra text such as "12a" or " 12" all give nothing.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool isNumberText(std::string_view text) {
  text = trimSpaces(text);
  std::size_t pos = 0;
  skipSign(text, pos);
  std::size_t digits = skipDigits(text, pos);
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    digits += skipDigits(text, pos);
  }
  // Digits on either side of the point are enough: ".5" and "5." pass, while "." and "-" do not.
  if (digits == 0) return false;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    skipSign(text, pos);
    if (skipDigits(text, pos) == 0) return false;
  }
  // Anything left over fails, such as "1x" or the inner blank of "1 2".
  return pos == text.size();
}

}  // namespace omr::reader
