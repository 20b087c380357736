/*
 * patternPieces normalises the pattern and splits it into pieces. pieceColumn decides whether a
 * piece names a column and which one. withForbiddenCharactersReplaced cleans the finished name.
 */
#include "omr/reader/RenamePattern.h"

#include <charconv>
#include <cmath>

#include "omr/platform/HalfWidth.h"
#include "omr/reader/NumberText.h"
#include "omr/reader/TextReplace.h"

namespace omr::reader {
namespace {

constexpr std::string_view kIdeographicComma = "、";
constexpr std::string_view kFullWidthComma = "，";
constexpr std::string_view kForbiddenCharacters = "\"*>\\':</?|";
// Beyond this a number is no column of any table (and the rounding stays exact); it then names
// a column that no table has.
constexpr double kLargestColumn = 1e15;
constexpr long long kNoColumn = -1;

// n separators give n + 1 pieces, empty ones included: "a,,b" gives "a", "", "b", and empty text
// gives one empty piece.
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

std::string_view trimmedBlanks(std::string_view text) {
  // Only spaces are trimmed; tabs stay and make a piece literal if isNumberText rejects them.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<std::string> patternPieces(std::string_view pattern) {
  std::string normal = replacedAll(pattern, kIdeographicComma, ",");
  normal = platform::toHalfWidth(replacedAll(normal, kFullWidthComma, ","));
  // Commas win over tabs even when both appear. Text with neither is split at spaces, which gives
  // a single piece when it has no spaces.
  for (const char separator : {',', '\t'}) {
    auto pieces = splitAt(normal, separator);
    if (pieces.size() > 1) return pieces;
  }
  return splitAt(normal, ' ');
}

std::optional<long long> pieceColumn(std::string_view piece) {
  std::string_view number = trimmedBlanks(piece);
  if (!isNumberText(number)) return std::nullopt;
  if (number.front() == '+') number.remove_prefix(1);  // from_chars takes '-' only
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // The comparison is written negated so that infinity and NaN also fall to kNoColumn. "1e400"
  // fails in from_chars and gets -1 as well.
  if (result.ec != std::errc() || !(std::fabs(value) < kLargestColumn)) return kNoColumn;
  // Halves round to even under the default mode: "2.5" gives 2 and "3.5" gives 4.
  return static_cast<long long>(std::nearbyint(value));  // the default rounding: halves to even
}

std::string withForbiddenCharactersReplaced(std::string name) {
  for (char& c : name) {
    // Each byte is compared on its own, and every forbidden character is a single ASCII byte.
    if (kForbiddenCharacters.find(c) != std::string_view::npos) c = '_';
  }
  return name;
}

}  // namespace omr::reader
