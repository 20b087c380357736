/*
 * Decides which answer columns are scored and whether a reading matches its key, and scores a
 * group from parallel key, reading and points lists. isCorrect uses a label-set comparison for
 * multi-answer columns and an alternatives lookup otherwise. Both group scorers call it with the
 * key as the given text and the reading as the accepted list, so inside a group a key matches when
 * it is one item of the reading.
 */
#include "omr/reader/Scoring.h"

#include <algorithm>

#include "LabelText.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/TextNumbers.h"

namespace omr::reader {
namespace {

// Requires equal item counts and every accepted item to be found in given; order does not matter,
// and two all-blank texts match.
bool sameLabelSet(std::string_view given, std::string_view accepted) {
  const auto givenItems = blankItems(given);
  const auto acceptedItems = blankItems(accepted);
  if (givenItems.size() != acceptedItems.size()) return false;
  return std::all_of(acceptedItems.begin(), acceptedItems.end(), [&](const std::string& item) {
    return std::find(givenItems.begin(), givenItems.end(), item) != givenItems.end();
  });
}

bool isAlternative(std::string_view given, std::string_view accepted) {
  const auto alternatives = blankItems(accepted);
  // given is compared untrimmed, so " 3" misses, and an empty given matches nothing because items
  // are never empty.
  return std::find(alternatives.begin(), alternatives.end(), given) != alternatives.end();
}

// An empty points cell counts as 1; otherwise the leading whole number is used, so "2.7" gives 2,
// "4点" gives 4 and "abc" gives 0.
int groupPoints(std::string_view text) { return text.empty() ? 1 : leadingWholeNumber(text); }

}  // namespace

bool isScoredColumn(const TextGrid& grid, int col) {
  if (col < 1 || col > lastAnswerColumn(grid)) return false;
  const std::string& rule = grid.text(kAggregationRow, col);
  // Only a bare "+" or "-" marks a joining column; any other rule, even "+1", leaves the column
  // scorable, and so does a key of only blanks.
  return rule != "+" && rule != "-" && !grid.text(kAnswerKeyRow, col).empty() &&
         !isDigitalColumn(grid, col);
}

bool isCorrect(std::string_view given, std::string_view accepted, const TextGrid& grid, int col) {
  return isMultiAnswerColumn(grid, col) ? sameLabelSet(given, accepted)
                                        : isAlternative(given, accepted);
}

GroupCells collectGroup(const TextGrid& grid, int firstCol, int lastCol, int sheetRow) {
  GroupCells group;
  for (int col = firstCol; col <= lastCol; ++col) {
    group.keys.push_back(grid.text(kAnswerKeyRow, col));
    group.readings.push_back(grid.text(sheetRow, col));
    group.points.push_back(groupPoints(grid.text(kPointsRow, col)));
  }
  return group;
}

long long PartScoreOrder(const TextGrid& grid, const GroupCells& group, long long fullMark,
                         int firstCol) {
  long long sum = 0;
  bool allCorrect = true;
  for (std::size_t i = 0; i < group.keys.size(); ++i) {
    const int col = firstCol + static_cast<int>(i);
    if (isCorrect(group.keys[i], group.readings[i], grid, col)) {
      sum += group.points[i];
    } else {
      allCorrect = false;
    }
  }
  // One miss drops the result to the plain sum, which may exceed fullMark: points 4, 4, 4 with two
  // right give 8 against a full mark of 5. An empty group gets fullMark.
  return allCorrect ? fullMark : sum;
}

long long PartScoreCombo(const TextGrid& grid, const GroupCells& group, long long fullMark,
                         int firstCol) {
  long long sum = 0;
  bool allFound = true;
  for (std::size_t i = 0; i < group.keys.size(); ++i) {
    const int col = firstCol + static_cast<int>(i);
    // A key may be found in any reading of the group, judged by the key's own column, so one
    // reading can satisfy several equal keys.
    const bool found = std::any_of(
        group.readings.begin(), group.readings.end(),
        [&](const std::string& reading) { return isCorrect(group.keys[i], reading, grid, col); });
    if (found) {
      sum += group.points[i];
    } else {
      allFound = false;
    }
  }
  return allFound ? fullMark : sum;
}

std::string NumOnly(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

}  // namespace omr::reader
