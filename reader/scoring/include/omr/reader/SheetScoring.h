#pragma once
// Scoring one sheet row for the score file: one field per question column, the total, and what
// the return images mark on the sheet.

#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/ResultTables.h"
#include "omr/reader/ScoreFile.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

inline constexpr std::string_view kScoreFileFullMarkMessage =
    ")の後ろに満点となる点数を記入してください。";

struct SheetScoreLine {
  std::vector<std::string> fields;  // image name, one field per column 1 to cols - 3, total
  SheetScore score;
};

// The fields, left to right:
// - a group's closing column: the group score (empty, with kScoreFileFullMarkMessage shown, when
//   its rule holds no full mark); the group goes to the correct, partial or wrong list;
// - other columns of a group, closed or not: empty;
// - a plainly scored column: its points when correct ("0" for a points cell that is not a
//   number), else "0" ("-1" is always wrong);
// - an unscored column, painted light red for "-1" and bright white otherwise: the joined text of
//   its "+" or "-" run, or for a digital column the number of its digits (added to the total),
//   or else its reading.
SheetScoreLine scoreSheetRow(ResultTables& tables, int row, UserPrompts& prompts);

}  // namespace omr::reader
