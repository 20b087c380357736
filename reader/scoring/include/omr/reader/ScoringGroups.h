#pragma once
// Partial-score groups of the aggregation row, tracked column by column from left to right.
// A rule containing "(" opens an ordered group, else one containing "{" an order-free group; at
// most one of each kind is open (opening again moves its start). While an ordered group is open
// a rule containing ")" or a bare number closes it; otherwise, while an order-free group is open,
// one containing "}" or a bare number closes that. The closing rule without its bracket is the
// group's full mark. A group never closed scores nothing.

#include <optional>
#include <string_view>
#include <vector>

#include "omr/reader/TextGrid.h"

namespace omr::reader {

enum class GroupKind { Ordered, OrderFree };

struct ClosedGroup {
  GroupKind kind = GroupKind::Ordered;
  int firstCol = 0;
  int lastCol = 0;
  std::optional<long long> fullMark;  // nothing when the closing rule holds no score
};

// What one column is within the groups.
struct GroupStep {
  bool inGroup = false;  // a group is open here: its opening, an inner or its closing column
  std::optional<ClosedGroup> closed;
};

class GroupWalk {
 public:
  // Feed the columns in order, each with its aggregation rule.
  GroupStep step(std::string_view rule, int col);

 private:
  std::optional<int> m_orderedStart;
  std::optional<int> m_orderFreeStart;
};

// The score of a closed group with a full mark on one sheet row.
long long groupScore(const TextGrid& grid, const ClosedGroup& group, long long fullMark,
                     int sheetRow);

enum class GroupOutcome { Full, Partial, None };
// Full when the score is the full mark, partial when it is above 0, none otherwise.
GroupOutcome groupOutcome(long long score, long long fullMark);

// For every column 0 to cols - 3: scored and outside every group ("plainly scored"). Column 0
// and any column of a group, closed or not, are false.
std::vector<bool> plainlyScoredColumns(const TextGrid& grid);

}  // namespace omr::reader
