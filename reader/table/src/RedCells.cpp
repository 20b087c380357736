/*
 * Finds the next or previous light-red answer cell, scanning sheet rows in row order. The search
 * starts just after or just before the given cell and does not wrap around.
 */
#include "omr/reader/RedCells.h"

#include <algorithm>

#include "omr/reader/ResultColumns.h"

namespace omr::reader {
namespace {

constexpr int kFirstAnswerColumn = 1;

bool isRed(const TextGrid& grid, int row, int col) {
  return grid.color(row, col) == QbColor::LightRed;
}

}  // namespace

std::optional<CellPosition> nextRedCell(const TextGrid& grid, CellPosition from) {
  const int lastCol = lastAnswerColumn(grid);
  // Starting above the sheets begins at the first sheet row. For example, starting from (r, 3)
  // checks (r, 4) onward, then every later row from column 1.
  for (int row = std::max(from.row, kFirstSheetRow); row < grid.rows(); ++row) {
    const int firstCol =
        row == from.row ? std::max(from.col + 1, kFirstAnswerColumn) : kFirstAnswerColumn;
    for (int col = firstCol; col <= lastCol; ++col) {
      if (isRed(grid, row, col)) return CellPosition{row, col};
    }
  }
  return std::nullopt;
}

std::optional<CellPosition> previousRedCell(const TextGrid& grid, CellPosition from) {
  const int lastCol = lastAnswerColumn(grid);
  // A start past the last row begins at the last row, scanning the whole of it.
  for (int row = std::min(from.row, grid.rows() - 1); row >= kFirstSheetRow; --row) {
    // Starting from column 0 gives -1, so nothing on that row is checked.
    const int firstCol = row == from.row ? std::min(from.col - 1, lastCol) : lastCol;
    for (int col = firstCol; col >= kFirstAnswerColumn; --col) {
      if (isRed(grid, row, col)) return CellPosition{row, col};
    }
  }
  return std::nullopt;
}

}  // namespace omr::reader
