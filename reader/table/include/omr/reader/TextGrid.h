#pragma once
// A table of UTF-8 text cells with a background colour per cell and a width per column, the
// model behind every table of the result panel. Resizing keeps the cells that remain, as the
// panel's grid control does; new cells are empty and unpainted.

#include <optional>
#include <string>
#include <vector>

#include "omr/reader/QbColor.h"

namespace omr::reader {

// Column widths are kept in twips, the unit the panel's layout rules use; a screen pixel is 15.
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }
inline constexpr int kDefaultColumnWidthTwips = pixelsToTwips(64);

class TextGrid {
 public:
  TextGrid() = default;
  TextGrid(int rows, int cols);

  int rows() const { return m_rows; }
  int cols() const { return m_cols; }
  // Negative sizes count as 0.
  void setRows(int rows);
  void setCols(int cols);
  bool contains(int row, int col) const;

  // Reading outside the table gives the empty text; writing outside it is a programming error
  // (std::out_of_range).
  const std::string& text(int row, int col) const;
  void setText(int row, int col, std::string text);

  // Nothing while the cell has its default background.
  std::optional<QbColor> color(int row, int col) const;
  void setColor(int row, int col, QbColor color);

  int colWidth(int col) const;
  void setColWidth(int col, int twips);

  // Every cell empty and unpainted; the size and the widths stay.
  void clearCells();
  // Removes one row; the rows below move up with their texts and colours.
  void removeRow(int row);
  // Inserts one column at `position` (clamped to 0..cols) with the given width and empty,
  // unpainted cells; the columns from there on move one to the right with everything they hold.
  void insertColumn(int position, int widthTwips);

  friend bool operator==(const TextGrid&, const TextGrid&) = default;

 private:
  struct Cell {
    std::string text;
    std::optional<QbColor> color;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  Cell& cell(int row, int col);
  const Cell& cell(int row, int col) const;
  void resize(int rows, int cols);

  int m_rows = 0;
  int m_cols = 0;
  std::vector<Cell> m_cells;  // row after row
  std::vector<int> m_widths;  // twips, one per column
};

}  // namespace omr::reader
