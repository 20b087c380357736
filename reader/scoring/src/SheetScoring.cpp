/*
 * Turns one sheet row of the grid into its score-file fields and a SheetScore. scoreSheetRow walks
 * the aggregation row and sends each column down one of four paths: the column that closes a
 * group, a column inside an open group (empty field), a plainly scored column, or an unscored one.
 * The helpers share a RowScoring that holds the grid, the row, the prompts and the line being
 * built.
 */
#include "omr/reader/SheetScoring.h"

#include <charconv>
#include <climits>

#include "omr/reader/JoinedRuns.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/Scoring.h"
#include "omr/reader/ScoringGroups.h"
#include "omr/reader/TextNumbers.h"

namespace omr::reader {
namespace {

// A digital score of more digits than a whole number holds counts as the largest one, so that
// a mistyped cell cannot overflow the total.
constexpr int kLargestDigitalScore = INT_MAX;

struct RowScoring {
  TextGrid& grid;
  int row;
  UserPrompts& prompts;
  SheetScoreLine line;
};

int digitalScore(std::string_view cellText) {
  const std::string digits = NumOnly(cellText);
  int value = 0;
  // Only the digits are parsed, so "-3" gives 3 and "1.5" gives 15; with no digits from_chars
  // fails, and the score is 0.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range) return kLargestDigitalScore;
  return error == std::errc{} ? value : 0;
}

// Points of a correct plain answer: the points cell when it is a number, cut to a whole number.
int plainPoints(std::string_view pointsText) {
  // parseNumber must accept the cell: " 3 " gives 3, "2.5" gives 2, "-2" gives -2, while "3点" and
  // an empty cell give 0.
  return parseNumber(pointsText) ? leadingWholeNumber(pointsText) : 0;
}

std::string groupField(RowScoring& scoring, const ClosedGroup& group) {
  if (!group.fullMark) {
    // Warned again on every sheet row; the field stays empty, and neither the question lists nor
    // the total change.
    scoring.prompts.warn(kScoreFileFullMarkMessage);
    return {};
  }
  const long long score = groupScore(scoring.grid, group, *group.fullMark, scoring.row);
  SheetScore& sheet = scoring.line.score;
  // Recorded under the closing column's zero-based index, matching col - 1 for plain questions.
  const int question = group.lastCol - 1;
  switch (groupOutcome(score, *group.fullMark)) {
    case GroupOutcome::Full:
      sheet.correct.push_back(question);
      break;
    case GroupOutcome::Partial:
      sheet.partial.push_back(question);
      break;
    case GroupOutcome::None:
      sheet.wrong.push_back(question);
      break;
  }
  sheet.total += score;
  return std::to_string(score);
}

std::string plainField(RowScoring& scoring, int col) {
  const TextGrid& grid = scoring.grid;
  const std::string& reading = grid.text(scoring.row, col);
  SheetScore& sheet = scoring.line.score;
  const bool correct =
      reading != kNoMarkReading && isCorrect(reading, grid.text(kAnswerKeyRow, col), grid, col);
  if (!correct) {
    sheet.wrong.push_back(col - 1);
    return "0";
  }
  const int points = plainPoints(grid.text(kPointsRow, col));
  sheet.correct.push_back(col - 1);
  sheet.total += points;
  return std::to_string(points);
}

std::string unscoredField(RowScoring& scoring, int col) {
  TextGrid& grid = scoring.grid;
  const std::string& reading = grid.text(scoring.row, col);
  // Painted before the join and digital branches, so every unscored column outside groups is
  // repainted.
  grid.setColor(scoring.row, col,
                reading == kNoMarkReading ? QbColor::LightRed : QbColor::BrightWhite);
  if (isJoinRule(grid.text(kAggregationRow, col))) return joinedRunField(grid, scoring.row, col);
  if (!isDigitalColumn(grid, col)) return reading;
  const int score = digitalScore(reading);
  // Keeps the raw cell text, even when it is empty.
  scoring.line.score.digitalScores.push_back(reading);
  scoring.line.score.total += score;
  return std::to_string(score);
}

}  // namespace

SheetScoreLine scoreSheetRow(ResultTables& tables, int row, UserPrompts& prompts) {
  RowScoring scoring{tables.grid, row, prompts, {}};
  TextGrid& grid = tables.grid;
  std::vector<std::string>& fields = scoring.line.fields;
  // Field 0 is the sheet's name cell; the total is appended after the last column.
  fields.push_back(grid.text(row, 0));
  GroupWalk walk;
  for (int col = 1; col <= lastAnswerColumn(grid); ++col) {
    const GroupStep step = walk.step(grid.text(kAggregationRow, col), col);
    if (step.closed) {
      fields.push_back(groupField(scoring, *step.closed));
    } else if (step.inGroup) {
      fields.emplace_back();
    } else if (isScoredColumn(grid, col)) {
      fields.push_back(plainField(scoring, col));
    } else {
      fields.push_back(unscoredField(scoring, col));
    }
  }
  fields.push_back(std::to_string(scoring.line.score.total));
  return std::move(scoring.line);
}

}  // namespace omr::reader
