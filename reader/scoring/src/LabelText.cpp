/*
 * Splits cell text into labels on ASCII blanks, trimming both ends and dropping blank runs; any
 * other whitespace stays inside a label.
 */
#include "LabelText.h"

#include "omr/reader/TextNumbers.h"

namespace omr::reader {
namespace {
constexpr char kBlank = ' ';
}  // namespace

std::string_view trimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == kBlank) text.remove_prefix(1);
  while (!text.empty() && text.back() == kBlank) text.remove_suffix(1);
  return text;
}

std::vector<std::string> blankItems(std::string_view text) {
  std::vector<std::string> items;
  for (const std::string& part : splitText(trimSpaces(text), kBlank)) {
    // Runs of blanks leave empty parts between them; skipping those parts folds each run into a
    // single separator.
    if (!part.empty()) items.push_back(part);
  }
  return items;
}

}  // namespace omr::reader
