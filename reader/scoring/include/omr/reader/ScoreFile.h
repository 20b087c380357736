#pragma once
// Scoring every sheet row for the score file ("-採点値.csv"): points earned per column, group
// scores, totals, question numbering and correct rates, and per sheet what the return images
// mark as right, wrong or partly right.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/ResultTables.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

inline constexpr std::string_view kScoreFileSuffix = "-採点値.csv";
inline constexpr std::string_view kTotalHeading = "合計点";
inline constexpr std::string_view kQuestionNumberLabel = "設問番号";
inline constexpr std::string_view kCorrectRateLabel = "正答率";
inline constexpr std::string_view kScoringStarted = "処理中...";
inline constexpr std::string_view kScoringRowLead = "処理中... ";  // followed by the table row
inline constexpr std::string_view kScoringDone = "処理完了";

// What scoring found for one sheet row.
struct SheetScore {
  std::vector<int> correct;  // question indices (column - 1)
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

// "設問番号", then for columns 1 to cols - 3 the running number of each plainly scored column
// (scored and outside every group) and empty fields for the others.
std::vector<std::string> questionNumberFields(const TextGrid& grid);

// "正答率", then for every plainly scored column the share of sheet rows whose reading, blanks
// trimmed, equals the answer key, blanks trimmed (alternatives and label sets do not count),
// in percent with one decimal, halves rounded up ("33.3", "66.7", "100.0"); empty fields for the
// other columns. Nothing when there is no sheet row: a rate over no sheets has no value, so the
// score file then has no rate line.
std::optional<std::vector<std::string>> correctRateFields(const TextGrid& grid);

// Fills empty points, then builds the score file's lines and every sheet's score: the header,
// the three input rows (columns 0 to cols - 3), one line per sheet row (see scoreSheetRow in
// SheetScoring.h), the question numbers and, with at least one sheet row, the correct rates.
// Unscored cells outside groups are repainted. Progress goes to the main message line
// ("処理中...", "処理中... " and the table row of each sheet, "処理完了").
ScoreFileContent scoreFile(ResultTables& tables, UserPrompts& prompts);

}  // namespace omr::reader
