/*
 * Helpers that find columns in the result grid. Answer columns lie between the name column and the
 * trailing columns. Digital-entry and multi-answer columns are recognised by marks in their header
 * cell. The rest map a 1-based question column to its mark kind, its marked-count column and the
 * label shown for a choice.
 */
#include "omr/reader/ResultColumns.h"

#include "omr/layout/MarkKinds.h"
#include "omr/reader/TextNumbers.h"

namespace omr::reader {

namespace {
constexpr int kTenChoice = 10;
}  // namespace

// Column 0 holds names, so with c columns the answers span columns 1 to c - 1 - kTrailingColumns.
int lastAnswerColumn(const TextGrid& grid) { return grid.cols() - 1 - kTrailingColumns; }

bool isDigitalColumn(const TextGrid& grid, int col) {
  return grid.text(kHeaderRow, col).find(kDigitalColumnMark) != std::string::npos;
}

bool isMultiAnswerColumn(const TextGrid& grid, int col) {
  return grid.text(kHeaderRow, col).starts_with(kMultiAnswerMark);
}

int digitalColumnCount(const TextGrid& grid) {
  int count = 0;
  for (int c = 1; c <= lastAnswerColumn(grid); ++c) count += isDigitalColumn(grid, c) ? 1 : 0;
  return count;
}

// Areas count from 0 but labels count from 1, so area 0 gives the mark followed by "1".
// digitalColumnNumber reads such a label back and turns away any number below 1.
std::string digitalColumnLabel(int area) { return std::string(kDigitalColumnMark) + std::to_string(area + 1); }

std::optional<int> digitalColumnNumber(std::string_view heading) {
  if (!heading.starts_with(kDigitalColumnMark)) return std::nullopt;
  const auto number = parseWholeNumber(heading.substr(kDigitalColumnMark.size()));
  if (!number || *number < 1) return std::nullopt;
  return number;
}

std::optional<int> markKindOfColumn(const ResultTables& tables, int col) {
  // Column 1 reads markKinds[0]. Column 0 and columns past the list have no kind.
  if (col < 1 || col > static_cast<int>(tables.markKinds.size())) return std::nullopt;
  return parseWholeNumber(tables.markKinds[static_cast<std::size_t>(col - 1)]);
}

int markedCountColumn(const ResultTables& tables, int col) {
  return tables.grid.cols() - digitalColumnCount(tables.grid) + col - 1;
}

std::optional<std::string> shownChoiceLabel(int kind, int choice, bool tenAsZero) {
  // Only kind 0 shows its tenth choice as "0", and only when the setting is on. Every other case
  // asks the layout for its label.
  if (kind == 0 && choice == kTenChoice && tenAsZero) return std::string("0");
  return layout::choiceLabel(kind, choice);
}

}  // namespace omr::reader
