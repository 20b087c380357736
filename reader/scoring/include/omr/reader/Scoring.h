#pragma once
// Comparing readings with the answer key: which columns are scored, when a reading is correct,
// and the scores of partial-score groups. The answer key, points and aggregation rules are the
// result table's input rows 1 to 3.

#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/TextGrid.h"

namespace omr::reader {

// The reading of a cell that holds no mark.
inline constexpr std::string_view kNoMarkReading = "-1";

// A question column (1 to cols - 3) with an answer key whose rule is not a joining rule ("+" or
// "-"). Digital-scoring columns are never scored: their cells hold scores given by hand.
bool isScoredColumn(const TextGrid& grid, int col);

// Whether `given` is accepted by `accepted` for the question in `col`.
// Multi-answer question: both are blank-separated label sets, equal in size, every accepted
// label among the given ones (order free). Otherwise `given` must equal one of the
// blank-separated alternatives of `accepted` exactly. Plain questions pass (reading, key);
// groups pass (key, reading), so there the whole key must be one of the reading's items.
bool isCorrect(std::string_view given, std::string_view accepted, const TextGrid& grid, int col);

// The cells of one group of a sheet row, position i being column first + i.
struct GroupCells {
  std::vector<std::string> keys;
  std::vector<std::string> readings;
  std::vector<int> points;  // an empty points cell counts 1, other texts their leading whole number
};

GroupCells collectGroup(const TextGrid& grid, int firstCol, int lastCol, int sheetRow);

// Group opened with "(": key i is compared with reading i. All correct gives the full mark,
// otherwise the sum of the points of the correct positions.
long long PartScoreOrder(const TextGrid& grid, const GroupCells& group, long long fullMark,
                         int firstCol);

// Group opened with "{": key i may be found in any reading of the group (readings are not used
// up). Every key found gives the full mark, otherwise the sum of the points of the keys found.
long long PartScoreCombo(const TextGrid& grid, const GroupCells& group, long long fullMark,
                         int firstCol);

// The characters "0" to "9" of the text, in order.
std::string NumOnly(std::string_view text);

}  // namespace omr::reader
