/*
 * Walks the aggregation row column by column to find bracketed groups, and scores and classifies
 * each closed group. GroupWalk keeps one open start for "(" groups and another for "{" groups, so
 * the two kinds may overlap or nest. plainlyScoredColumns and sheet scoring each run a fresh walk
 * over the same rules, so they agree on which columns are plain.
 */
#include "omr/reader/ScoringGroups.h"

#include <algorithm>
#include <string>

#include "omr/reader/ResultColumns.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/Scoring.h"
#include "omr/reader/TextNumbers.h"

namespace omr::reader {
namespace {

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The closing rule without its bracket: nothing when that leaves only blanks, else its leading
// whole number (0 for a text that does not start with one).
std::optional<long long> fullMarkOf(std::string_view rule, char bracket) {
  std::string rest(rule);
  rest.erase(std::remove(rest.begin(), rest.end(), bracket), rest.end());
  // A rule of " ) " leaves only blanks and gives no full mark, while "x}" gives 0.
  if (trimBlanks(rest).empty()) return std::nullopt;
  return leadingWholeNumber(rest);
}

bool closes(std::string_view rule, std::string_view bracket) {
  return contains(rule, bracket) || parseNumber(rule).has_value();
}

}  // namespace

GroupStep GroupWalk::step(std::string_view rule, int col) {
  GroupStep step;
  // An opening bracket wins over anything else in the cell, and opening again while a group is
  // open moves its start to this column.
  if (contains(rule, "(")) {
    m_orderedStart = col;
  } else if (contains(rule, "{")) {
    m_orderFreeStart = col;
  } else if (m_orderedStart && closes(rule, ")")) {
    step.closed = ClosedGroup{GroupKind::Ordered, *m_orderedStart, col, fullMarkOf(rule, ')')};
  } else if (m_orderFreeStart && closes(rule, "}")) {
    step.closed = ClosedGroup{GroupKind::OrderFree, *m_orderFreeStart, col, fullMarkOf(rule, '}')};
  }
  // Taken before the reset, so the closing column itself also counts as inside its group.
  step.inGroup = m_orderedStart.has_value() || m_orderFreeStart.has_value();
  if (step.closed) {
    (step.closed->kind == GroupKind::Ordered ? m_orderedStart : m_orderFreeStart).reset();
  }
  return step;
}

long long groupScore(const TextGrid& grid, const ClosedGroup& group, long long fullMark,
                     int sheetRow) {
  const GroupCells cells = collectGroup(grid, group.firstCol, group.lastCol, sheetRow);
  return group.kind == GroupKind::Ordered ? PartScoreOrder(grid, cells, fullMark, group.firstCol)
                                          : PartScoreCombo(grid, cells, fullMark, group.firstCol);
}

GroupOutcome groupOutcome(long long score, long long fullMark) {
  // Equality is checked first, so a score of 0 against a full mark of 0 is Full; a score above the
  // full mark is Partial.
  if (score == fullMark) return GroupOutcome::Full;
  return score > 0 ? GroupOutcome::Partial : GroupOutcome::None;
}

std::vector<bool> plainlyScoredColumns(const TextGrid& grid) {
  const int last = lastAnswerColumn(grid);
  std::vector<bool> plain(static_cast<std::size_t>(std::max(last + 1, 1)), false);
  GroupWalk walk;
  for (int col = 1; col <= last; ++col) {
    const bool inGroup = walk.step(grid.text(kAggregationRow, col), col).inGroup;
    // Index 0, the label column, stays false, and so does the closing column of every group.
    plain[static_cast<std::size_t>(col)] = !inGroup && isScoredColumn(grid, col);
  }
  return plain;
}

}  // namespace omr::reader
