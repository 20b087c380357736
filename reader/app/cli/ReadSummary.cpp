#include "ReadSummary.h"

#include <cstdio>

#include "omr/reader/ResultColumns.h"

namespace omr::reader::cli {
namespace {

struct Summary {
  int sheets = 0;
  int unreadable = 0;
  int doubtful = 0;
};

Summary summarise(const ResultTables& tables) {
  Summary summary;
  const TextGrid& grid = tables.grid;
  for (int row = kFirstSheetRow; row < grid.rows(); ++row) {
    ++summary.sheets;
    if (tables.reliGrid.text(row, 1) == "-1") {
      ++summary.unreadable;
      continue;
    }
    for (int col = 1; col <= lastAnswerColumn(grid); ++col) {
      summary.doubtful += grid.color(row, col) == QbColor::LightRed;
    }
  }
  return summary;
}

}  // namespace

void printReadSummary(const ResultTables& tables) {
  const Summary summary = summarise(tables);
  std::printf("%d sheets read, %d unreadable, %d doubtful cells\n", summary.sheets, summary.unreadable,
              summary.doubtful);
  std::fflush(stdout);
}

}  // namespace omr::reader::cli
