// The text table behind the result panel's tables.

#include <gtest/gtest.h>

#include <stdexcept>

#include "omr/reader/TextGrid.h"

namespace omr::reader {
namespace {

// Each cell holds "row:col", so cell (2,1) reads "2:1" and a moved cell shows where it came from.
TextGrid numbered(int rows, int cols) {
  TextGrid grid(rows, cols);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) grid.setText(r, c, std::to_string(r) + ":" + std::to_string(c));
  }
  return grid;
}

// Growing keeps existing texts, colours and widths. New cells are empty and uncoloured, and a new
// column gets kDefaultColumnWidthTwips.
TEST(TextGrid, ResizingKeepsWhatRemains) {
  TextGrid grid = numbered(3, 3);
  grid.setColor(1, 1, QbColor::LightRed);
  grid.setColWidth(2, 500);
  grid.setRows(5);
  grid.setCols(4);
  EXPECT_EQ(grid.text(2, 2), "2:2");
  EXPECT_EQ(grid.color(1, 1), QbColor::LightRed);
  EXPECT_EQ(grid.colWidth(2), 500);
  EXPECT_EQ(grid.text(4, 3), "");
  EXPECT_EQ(grid.color(4, 3), std::nullopt);
  EXPECT_EQ(grid.colWidth(3), kDefaultColumnWidthTwips);

  // Shrinking discards data: after cutting to 2 columns and growing back to 3, column 2 is empty.
  grid.setCols(2);
  grid.setCols(3);
  EXPECT_EQ(grid.text(0, 2), "") << "a column cut off comes back empty";
  EXPECT_EQ(grid.text(0, 1), "0:1");
  // A negative row count is clamped to zero.
  grid.setRows(-1);
  EXPECT_EQ(grid.rows(), 0);
}

// Reads outside the grid, negative indices included, give empty text or no colour, while writes
// there throw std::out_of_range.
TEST(TextGrid, OutsideReadsEmptyAndWritesThrow) {
  TextGrid grid(2, 2);
  EXPECT_EQ(grid.text(5, 0), "");
  EXPECT_EQ(grid.text(-1, 0), "");
  EXPECT_EQ(grid.color(0, 9), std::nullopt);
  EXPECT_THROW(grid.setText(2, 0, "x"), std::out_of_range);
  EXPECT_THROW(grid.setColor(0, -1, QbColor::Grey), std::out_of_range);
  EXPECT_THROW(grid.setColWidth(2, 1), std::out_of_range);
}

// Removing row 1 of 4 moves rows 2 and 3 up to 1 and 2, their colours with them.
TEST(TextGrid, RemovingARowMovesTheRestUp) {
  TextGrid grid = numbered(4, 2);
  grid.setColor(3, 1, QbColor::Grey);
  grid.removeRow(1);
  ASSERT_EQ(grid.rows(), 3);
  EXPECT_EQ(grid.text(0, 0), "0:0");
  EXPECT_EQ(grid.text(1, 0), "2:0");
  EXPECT_EQ(grid.text(2, 1), "3:1");
  EXPECT_EQ(grid.color(2, 1), QbColor::Grey);
}

TEST(TextGrid, InsertingAColumnShiftsTextsColoursAndWidths) {
  TextGrid grid = numbered(2, 4);
  for (int c = 0; c < 4; ++c) grid.setColWidth(c, 100 * c);
  grid.setColor(1, 2, QbColor::Yellow);
  // Inserting at 2 with width 500 turns widths {0,100,200,300} into {0,100,500,200,300}. The new
  // column's cells are empty and uncoloured, and the old column 2 becomes column 3.
  grid.insertColumn(2, 500);
  ASSERT_EQ(grid.cols(), 5);
  const int widths[] = {0, 100, 500, 200, 300};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(grid.colWidth(c), widths[c]) << c;
  EXPECT_EQ(grid.text(1, 1), "1:1");
  EXPECT_EQ(grid.text(1, 2), "");
  EXPECT_EQ(grid.color(1, 2), std::nullopt);
  EXPECT_EQ(grid.text(1, 3), "1:2");
  EXPECT_EQ(grid.color(1, 3), QbColor::Yellow);
  EXPECT_EQ(grid.text(0, 4), "0:3");

  // Position 99 is beyond the 5 columns, so the column is appended as column 5.
  grid.insertColumn(99, 7);
  EXPECT_EQ(grid.colWidth(5), 7) << "a position beyond the end appends";
}

// Each colour maps to a 0xRRGGBB value.
TEST(TextGrid, ColoursHaveTheirConsoleValues) {
  EXPECT_EQ(qbColorRgb(QbColor::LightRed), 0xFF0000u);
  EXPECT_EQ(qbColorRgb(QbColor::LightGreen), 0x00FF00u);
  EXPECT_EQ(qbColorRgb(QbColor::LightCyan), 0x00FFFFu);
  EXPECT_EQ(qbColorRgb(QbColor::Grey), 0x808080u);
  EXPECT_EQ(qbColorRgb(QbColor::BrightWhite), 0xFFFFFFu);
}

}  // namespace
}  // namespace omr::reader
