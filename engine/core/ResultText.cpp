/*
 * Builds the comma-separated texts returned to clients. Integers are joined directly;
 * reliabilities are each formatted with one decimal before joining. Empty input gives an empty
 * string.
 */
#include "ResultText.h"

#include <charconv>

namespace omr::engine {

// A comma goes before every entry but the first: {3, -1, 12} gives "3,-1,12".
std::string joinInts(const std::vector<int>& values) {
  std::string text;
  text.reserve(values.size() * 4);
  for (const int value : values) {
    if (!text.empty()) text += ',';
    text += std::to_string(value);
  }
  return text;
}

std::string formatReliability(double value) {
  // Fixed notation of the largest doubles needs over 300 digits, so 400 chars always fit.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  return std::string(buffer, result.ptr);
}

std::string resultText(const RunResults& results) { return joinInts(results.answers); }

std::string reliabilityText(const RunResults& results) {
  std::string text;
  text.reserve(results.reliabilities.size() * 6);
  for (const double value : results.reliabilities) {
    if (!text.empty()) text += ',';
    text += formatReliability(value);
  }
  return text;
}

}  // namespace omr::engine
