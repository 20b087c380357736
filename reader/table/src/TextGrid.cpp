/*
 * A table of text cells, each with an optional colour, stored row after row in one vector, plus
 * one width per column. cell() throws out_of_range outside the table. text() and color() return an
 * empty string or nothing there instead. Callers may therefore read past the edges but must size
 * the grid before writing.
 */
#include "omr/reader/TextGrid.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace omr::reader {

TextGrid::TextGrid(int rows, int cols) { resize(rows, cols); }

void TextGrid::setRows(int rows) { resize(rows, m_cols); }
void TextGrid::setCols(int cols) { resize(m_rows, cols); }

void TextGrid::resize(int rows, int cols) {
  rows = std::max(rows, 0);
  cols = std::max(cols, 0);
  if (rows == m_rows && cols == m_cols) return;
  if (cols == m_cols) {
    // Rows are stored one after another: adding or dropping rows keeps every other cell where
    // it is, so a table that grows by a row per sheet does not copy itself each time.
    m_cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    m_rows = rows;
    return;
  }
  // Changing the width moves every cell to a new index, so the cells are rebuilt. cell(r, c) still
  // indexes with the old m_cols, which is why m_cols is only updated at the end.
  std::vector<Cell> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  const int keptRows = std::min(rows, m_rows);
  const int keptCols = std::min(cols, m_cols);
  for (int r = 0; r < keptRows; ++r) {
    for (int c = 0; c < keptCols; ++c) {
      cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) +
            static_cast<std::size_t>(c)] = std::move(cell(r, c));
    }
  }
  m_cells = std::move(cells);
  // New columns get the default width and existing widths stay with their column. Widths are only
  // touched when the column count changes.
  m_widths.resize(static_cast<std::size_t>(cols), kDefaultColumnWidthTwips);
  m_rows = rows;
  m_cols = cols;
}

bool TextGrid::contains(int row, int col) const {
  return row >= 0 && row < m_rows && col >= 0 && col < m_cols;
}

TextGrid::Cell& TextGrid::cell(int row, int col) {
  if (!contains(row, col)) throw std::out_of_range("TextGrid: cell outside the table");
  return m_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_cols) +
                 static_cast<std::size_t>(col)];
}

const TextGrid::Cell& TextGrid::cell(int row, int col) const {
  // Shares the bounds check of the non-const overload. Nothing is written through the cast.
  return const_cast<TextGrid*>(this)->cell(row, col);
}

const std::string& TextGrid::text(int row, int col) const {
  // A static empty string keeps the returned reference valid for cells outside the table.
  static const std::string empty;
  return contains(row, col) ? cell(row, col).text : empty;
}

void TextGrid::setText(int row, int col, std::string text) {
  cell(row, col).text = std::move(text);
}

std::optional<QbColor> TextGrid::color(int row, int col) const {
  return contains(row, col) ? cell(row, col).color : std::nullopt;
}

void TextGrid::setColor(int row, int col, QbColor color) { cell(row, col).color = color; }

int TextGrid::colWidth(int col) const {
  if (col < 0 || col >= m_cols) throw std::out_of_range("TextGrid: column outside the table");
  return m_widths[static_cast<std::size_t>(col)];
}

void TextGrid::setColWidth(int col, int twips) {
  if (col < 0 || col >= m_cols) throw std::out_of_range("TextGrid: column outside the table");
  m_widths[static_cast<std::size_t>(col)] = twips;
}

void TextGrid::clearCells() {
  for (Cell& c : m_cells) c = Cell{};
}

void TextGrid::removeRow(int row) {
  if (row < 0 || row >= m_rows) throw std::out_of_range("TextGrid: row outside the table");
  const auto begin = m_cells.begin() + static_cast<std::ptrdiff_t>(row) * m_cols;
  // Erases one row's run of m_cols cells. Widths belong to columns, so they stay.
  m_cells.erase(begin, begin + m_cols);
  --m_rows;
}

void TextGrid::insertColumn(int position, int widthTwips) {
  // Positions past the end append a new last column.
  position = std::clamp(position, 0, m_cols);
  setCols(m_cols + 1);
  // Shifts cells and widths one step right, working from the end. Inserting at 1 into 3 columns
  // moves column 2 to 3 and column 1 to 2, then blanks column 1.
  for (int c = m_cols - 1; c > position; --c) {
    m_widths[static_cast<std::size_t>(c)] = m_widths[static_cast<std::size_t>(c - 1)];
    for (int r = 0; r < m_rows; ++r) cell(r, c) = std::move(cell(r, c - 1));
  }
  m_widths[static_cast<std::size_t>(position)] = widthTwips;
  for (int r = 0; r < m_rows; ++r) cell(r, position) = Cell{};
}

}  // namespace omr::reader
