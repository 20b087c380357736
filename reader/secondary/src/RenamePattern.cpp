#include "omr/reader/RenamePattern.h"

#include <charconv>
#include <cmath>

#include "omr/platform/HalfWidth.h"

namespace omr::reader {
namespace {

constexpr std::string_view kIdeographicComma = "、";
constexpr std::string_view kFullWidthComma = "，";
constexpr std::string_view kForbiddenCharacters = "\"*>\\':</?|";
// Beyond this a number is no column of any table (and the rounding stays exact); it then names
// a column that no table has.
constexpr double kLargestColumn = 1e15;
constexpr long long kNoColumn = -1;

std::string replacedAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
  return text;
}

std::vector<std::string> splitAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t pos = text.find(separator); pos != std::string_view::npos;
       pos = text.find(separator, start)) {
    pieces.emplace_back(text.substr(start, pos - start));
    start = pos + 1;
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipDigits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && isDigit(text[pos])) ++pos;
  return pos - start;
}

void skipSign(std::string_view text, std::size_t& pos) {
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
}

bool isDecimalNumber(std::string_view text) {
  std::size_t pos = 0;
  skipSign(text, pos);
  std::size_t digits = skipDigits(text, pos);
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    digits += skipDigits(text, pos);
  }
  if (digits == 0) return false;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    skipSign(text, pos);
    if (skipDigits(text, pos) == 0) return false;
  }
  return pos == text.size();
}

std::string_view trimmedBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<std::string> patternPieces(std::string_view pattern) {
  std::string normal = replacedAll(std::string(pattern), kIdeographicComma, ",");
  normal = platform::toHalfWidth(replacedAll(std::move(normal), kFullWidthComma, ","));
  for (const char separator : {',', '\t'}) {
    auto pieces = splitAt(normal, separator);
    if (pieces.size() > 1) return pieces;
  }
  return splitAt(normal, ' ');
}

std::optional<long long> pieceColumn(std::string_view piece) {
  std::string_view number = trimmedBlanks(piece);
  if (!isDecimalNumber(number)) return std::nullopt;
  if (number.front() == '+') number.remove_prefix(1);  // from_chars takes '-' only
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec != std::errc() || !(std::fabs(value) < kLargestColumn)) return kNoColumn;
  return static_cast<long long>(std::nearbyint(value));  // the default rounding: halves to even
}

std::string withForbiddenCharactersReplaced(std::string name) {
  for (char& c : name) {
    if (kForbiddenCharacters.find(c) != std::string_view::npos) c = '_';
  }
  return name;
}

}  // namespace omr::reader
