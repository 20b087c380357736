#pragma once
// Scoring every sheet row for the score file ("-採点値.csv"): points earned per column, group
// scores, totals, question numbering and correct rates, and per sheet what the return images
// mark as right, wrong or partly right.

#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/ResultTables.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

inline constexpr std::string_view kScoreFileSuffix = "-採点値.csv";

// What scoring found for one sheet row.
struct SheetScore {
  std::vector<int> correct;   // question indices (column - 1)
  std::vector<int> wrong;
  std::vector<int> partial;
  std::vector<std::string> digitalScores;  // text of each digital-scoring cell, in column order
  long long total = 0;
};

struct ScoreFileContent {
  std::vector<std::string> lines;  // UTF-8, without line ends
  std::vector<SheetScore> sheets;  // one per sheet row, in row order
};

// Stores "1" into every empty points cell of a scored column of the result table.
void fillEmptyPoints(ResultTables& tables);

// "列番号", the headers of columns 1 to cols - 3, then "合計点".
std::vector<std::string> scoreHeaderFields(const ResultTables& tables);

// Fills empty points, then builds the score file's lines and every sheet's score. Progress goes
// to the main message line ("処理中...", "処理中... <row>", "処理完了").
ScoreFileContent scoreFile(ResultTables& tables, UserPrompts& prompts);

}  // namespace omr::reader
