/*
 * Builds the comma-joined lines of the score file from the result grid, plus one SheetScore per
 * sheet row. scoreFile first stores default points in the grid. It then writes the header and the
 * rows from the answer key through the aggregation row as they stand. Next comes one line per
 * sheet row from scoreSheetRow, then a question-number line and, only when sheet rows exist, a
 * correct-rate line. The last two number and rate only the columns that plainlyScoredColumns
 * marks, so columns inside groups stay blank.
 */
#include "omr/reader/ScoreFile.h"

#include "LabelText.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/Scoring.h"
#include "omr/reader/ScoringGroups.h"
#include "omr/reader/SheetScoring.h"

namespace omr::reader {
namespace {

constexpr std::string_view kColumnNumberHeading = "列番号";
constexpr std::string_view kDefaultPoints = "1";
constexpr long long kPercent = 100;
constexpr long long kTenthsPerUnit = 10;

std::string joinFields(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += fields[i];
  }
  return line;
}

// Covers column 0 through the last answer column, so cells to the right of it never reach the
// file.
std::vector<std::string> rowFields(const TextGrid& grid, int row) {
  std::vector<std::string> fields;
  for (int col = 0; col <= lastAnswerColumn(grid); ++col) fields.push_back(grid.text(row, col));
  return fields;
}

// count of sheets × 100 / sheets with one decimal, computed in whole tenths so that halves
// round up exactly ("12.5", "6.3" for 1 of 16).
std::string rateText(long long count, long long sheets) {
  // Adding sheets before dividing by 2 × sheets rounds to the nearest tenth, with halves going up.
  // For 2 of 3, (4000 + 3) / 6 = 667 tenths, which gives "66.7". The caller guarantees sheets > 0.
  const long long tenths = (2 * count * kPercent * kTenthsPerUnit + sheets) / (2 * sheets);
  return std::to_string(tenths / kTenthsPerUnit) + "." + std::to_string(tenths % kTenthsPerUnit);
}

long long plainlyCorrectSheets(const TextGrid& grid, int col) {
  // Compares whole trimmed texts rather than calling isCorrect, so a key "1 3" counts only the
  // reading "1 3", not "3" or "3 1".
  const std::string_view key = trimSpaces(grid.text(kAnswerKeyRow, col));
  long long count = 0;
  for (int row = kFirstSheetRow; row < grid.rows(); ++row) {
    if (trimSpaces(grid.text(row, col)) == key) ++count;
  }
  return count;
}

}  // namespace

// Must run before the points row is copied and before any sheet is scored. That way the file shows
// the filled "1", and plainPoints, which gives 0 for an empty cell, scores with it.
void fillEmptyPoints(ResultTables& tables) {
  TextGrid& grid = tables.grid;
  for (int col = 1; col <= lastAnswerColumn(grid); ++col) {
    if (isScoredColumn(grid, col) && grid.text(kPointsRow, col).empty())
      grid.setText(kPointsRow, col, std::string(kDefaultPoints));
  }
}

std::vector<std::string> scoreHeaderFields(const ResultTables& tables) {
  std::vector<std::string> fields = rowFields(tables.grid, kHeaderRow);
  // Keeps front() valid when rowFields yields no fields.
  if (fields.empty()) fields.emplace_back();
  fields.front() = kColumnNumberHeading;
  fields.emplace_back(kTotalHeading);
  return fields;
}

std::vector<std::string> questionNumberFields(const TextGrid& grid) {
  const std::vector<bool> plain = plainlyScoredColumns(grid);
  std::vector<std::string> fields{std::string(kQuestionNumberLabel)};
  int number = 0;
  // Index 0 is the label column; plain columns are numbered 1, 2, 3 … in order, and every other
  // column is left blank.
  for (std::size_t col = 1; col < plain.size(); ++col)
    fields.push_back(plain[col] ? std::to_string(++number) : std::string());
  return fields;
}

std::optional<std::vector<std::string>> correctRateFields(const TextGrid& grid) {
  const long long sheets = grid.rows() - kFirstSheetRow;
  if (sheets <= 0) return std::nullopt;
  const std::vector<bool> plain = plainlyScoredColumns(grid);
  std::vector<std::string> fields{std::string(kCorrectRateLabel)};
  for (std::size_t col = 1; col < plain.size(); ++col) {
    fields.push_back(plain[col]
                         ? rateText(plainlyCorrectSheets(grid, static_cast<int>(col)), sheets)
                         : std::string());
  }
  return fields;
}

ScoreFileContent scoreFile(ResultTables& tables, UserPrompts& prompts) {
  prompts.setStatus(StatusLine::Main, kScoringStarted);
  fillEmptyPoints(tables);
  const TextGrid& grid = tables.grid;
  ScoreFileContent content;
  content.lines.push_back(joinFields(scoreHeaderFields(tables)));
  for (int row = kAnswerKeyRow; row <= kAggregationRow; ++row)
    content.lines.push_back(joinFields(rowFields(grid, row)));
  for (int row = kFirstSheetRow; row < grid.rows(); ++row) {
    prompts.setStatus(StatusLine::Main, std::string(kScoringRowLead) + std::to_string(row));
    prompts.processPendingEvents();
    SheetScoreLine line = scoreSheetRow(tables, row, prompts);
    content.lines.push_back(joinFields(line.fields));
    content.sheets.push_back(std::move(line.score));
  }
  content.lines.push_back(joinFields(questionNumberFields(grid)));
  if (const auto rates = correctRateFields(grid)) content.lines.push_back(joinFields(*rates));
  prompts.setStatus(StatusLine::Main, kScoringDone);
  return content;
}

}  // namespace omr::reader
