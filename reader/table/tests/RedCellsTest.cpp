// Jumping between light-red cells.

#include <gtest/gtest.h>

#include "omr/reader/RedCells.h"

namespace omr::reader {
namespace {

using Found = std::optional<CellPosition>;

// Rows 4 to 6 are sheets, columns 1 to 4 answers, 5 and 6 rotation flag and skew. Reds at
// (4,2), (5,1), (5,4), (6,3); reds the scan must pass over: an input row, a name cell, a
// trailing column; and a faint (light cyan) cell.
TextGrid paintedGrid() {
  TextGrid grid(7, 7);
  for (auto [row, col] : {std::pair{4, 2}, {5, 1}, {5, 4}, {6, 3}, {2, 1}, {5, 0}, {4, 5}})
    grid.setColor(row, col, QbColor::LightRed);
  grid.setColor(4, 3, QbColor::LightCyan);
  return grid;
}

TEST(RedCells, NextScansRightThenTheFollowingRows) {
  const TextGrid grid = paintedGrid();
  const struct {
    CellPosition from;
    Found found;
  } cases[] = {
      {{4, 0}, CellPosition{4, 2}}, {{4, 2}, CellPosition{5, 1}}, {{4, 4}, CellPosition{5, 1}},
      {{5, 1}, CellPosition{5, 4}}, {{5, 4}, CellPosition{6, 3}}, {{1, 3}, CellPosition{4, 2}},
      {{0, 0}, CellPosition{4, 2}}, {{6, 3}, std::nullopt},       {{6, 6}, std::nullopt},
      {{9, 0}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nextRedCell(grid, c.from), c.found) << c.from.row << "," << c.from.col;
}

TEST(RedCells, PreviousScansLeftThenThePrecedingRows) {
  const TextGrid grid = paintedGrid();
  const struct {
    CellPosition from;
    Found found;
  } cases[] = {
      {{6, 6}, CellPosition{6, 3}}, {{6, 3}, CellPosition{5, 4}}, {{6, 0}, CellPosition{5, 4}},
      {{5, 4}, CellPosition{5, 1}}, {{5, 1}, CellPosition{4, 2}}, {{9, 0}, CellPosition{6, 3}},
      {{4, 2}, std::nullopt},       {{4, 1}, std::nullopt},       {{3, 4}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(previousRedCell(grid, c.from), c.found) << c.from.row << "," << c.from.col;
}

TEST(RedCells, NoneInATableWithoutSheets) {
  TextGrid grid(4, 7);
  grid.setColor(2, 2, QbColor::LightRed);
  EXPECT_EQ(nextRedCell(grid, {1, 1}), std::nullopt);
  EXPECT_EQ(previousRedCell(grid, {3, 4}), std::nullopt);
}

}  // namespace
}  // namespace omr::reader
