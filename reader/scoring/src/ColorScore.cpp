/*
 * Colours every sheet row by correctness without computing scores for a file. Each row gets its
 * own GroupWalk over the aggregation row, column by column. A group's closing column takes the
 * group's colour; its other columns, and those of groups never closed, are left as they are. Every
 * column outside groups is coloured on its own.
 */
#include "omr/reader/ColorScore.h"

#include "omr/reader/ResultColumns.h"
#include "omr/reader/Scoring.h"
#include "omr/reader/ScoringGroups.h"

namespace omr::reader {
namespace {

bool hasScoredColumn(const TextGrid& grid) {
  for (int col = 1; col <= lastAnswerColumn(grid); ++col) {
    if (isScoredColumn(grid, col)) return true;
  }
  return false;
}

// Full mark gives yellow and some points give brown; no points falls through to light magenta.
QbColor groupColor(GroupOutcome outcome) {
  switch (outcome) {
    case GroupOutcome::Full:
      return QbColor::Yellow;
    case GroupOutcome::Partial:
      return QbColor::Brown;
    case GroupOutcome::None:
      break;
  }
  return QbColor::LightMagenta;
}

void paintGroup(TextGrid& grid, const ClosedGroup& group, int row, UserPrompts& prompts) {
  // paintRow runs once per sheet row, so the warning repeats for each row.
  if (!group.fullMark) {
    prompts.warn(kColorScoreFullMarkMessage);
    return;
  }
  const long long score = groupScore(grid, group, *group.fullMark, row);
  // Only the closing column shows the group's result.
  grid.setColor(row, group.lastCol, groupColor(groupOutcome(score, *group.fullMark)));
}

QbColor plainColor(const TextGrid& grid, int row, int col) {
  if (!isScoredColumn(grid, col)) return QbColor::BrightWhite;
  const std::string& reading = grid.text(row, col);
  // The no-mark reading is checked before the key comparison, so an unmarked cell turns light red
  // rather than light magenta.
  if (reading == kNoMarkReading) return QbColor::LightRed;
  return isCorrect(reading, grid.text(kAnswerKeyRow, col), grid, col) ? QbColor::Yellow
                                                                      : QbColor::LightMagenta;
}

void paintRow(TextGrid& grid, int row, UserPrompts& prompts) {
  GroupWalk walk;
  for (int col = 1; col <= lastAnswerColumn(grid); ++col) {
    const GroupStep step = walk.step(grid.text(kAggregationRow, col), col);
    if (step.closed) {
      paintGroup(grid, *step.closed, row, prompts);
    } else if (!step.inGroup) {
      grid.setColor(row, col, plainColor(grid, row, col));
    }
  }
}

}  // namespace

bool cmdColorScore(ResultTables& tables, UserPrompts& prompts) {
  TextGrid& grid = tables.grid;
  if (!hasScoredColumn(grid)) {
    prompts.warn(kNoAnswerKeyMessage);
    return false;
  }
  for (int row = kFirstSheetRow; row < grid.rows(); ++row) paintRow(grid, row, prompts);
  return true;
}

}  // namespace omr::reader
