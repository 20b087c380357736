/*
 * Keeps the digital scoring panel's rows in step with the result table. showGrid, called directly
 * or through scrollGrid, rebuilds every row for one area from the cut-out folder that initGrid set
 * and from the first column headed with that area's label. setScore, applyScores and clearCell
 * change only the panel's copies, and writeBackScores pushes them to every column that has the
 * label. The fill records the area and the table's row count. writeBackScores does nothing before
 * the first fill or after the row count has changed.
 */
#include "omr/reader/DigitalGrid.h"

#include <filesystem>

#include "omr/reader/CellInputBox.h"
#include "omr/reader/DigitalCutOuts.h"
#include "omr/reader/PathNames.h"
#include "omr/reader/ResultColumns.h"

namespace omr::reader {

void DigitalGrid::initGrid(std::string cutOutFolder) {
  m_cutOutFolder = std::move(cutOutFolder);
  m_rows.clear();
  m_area = -1;
  m_filledTableRows = 0;
  m_markedRow = 0;
}

int DigitalGrid::scoreColumnOf(int area) const {
  const TextGrid& grid = m_tables.grid;
  const std::string label = digitalColumnLabel(area);
  // The search starts at column 1 because column 0 holds the row names; the first matching column
  // wins, so when two columns share a label only the leftmost is read, though both are written.
  for (int col = 1; col < grid.cols(); ++col) {
    if (grid.text(kHeaderRow, col) == label) return col;
  }
  return 0;
}

void DigitalGrid::showGrid(int area) {
  const TextGrid& grid = m_tables.grid;
  // Clamped at 0, so a table that holds only its header rows gives an empty grid instead of a
  // negative size.
  const int sheets = std::max(grid.rows() - kFirstSheetRow, 0);
  const int scoreColumn = scoreColumnOf(area);
  m_area = area;
  m_filledTableRows = grid.rows();
  m_rows.assign(static_cast<std::size_t>(sheets), DigitalRow{});
  for (int k = 1; k <= sheets; ++k) {
    DigitalRow& row = m_rows[static_cast<std::size_t>(k - 1)];
    row.fileName = cutOutFileName(m_run, area, k);
    // A sheet without a scan keeps an empty name and no path, but its row still exists.
    if (!row.fileName.empty()) {
      row.cutOutPath = withTrailingBackslash(m_cutOutFolder) + row.fileName;
      std::error_code error;
      // With the error_code overload a failing check does not throw; it just counts as no cut-out.
      row.hasCutOut = std::filesystem::is_regular_file(row.cutOutPath, error);
    }
    // When no column has the area's label, scoreFromTable stays false and writeBackScores skips
    // every row.
    if (scoreColumn > 0) {
      // Sheet k sits at table row k + kAggregationRow; scrollGrid and writeBackScores use the same
      // offset.
      row.score = grid.text(k + kAggregationRow, scoreColumn);
      row.scoreFromTable = true;
    }
  }
}

bool DigitalGrid::scrollGrid(int tableRow, int digitalColumn) {
  const int area = digitalColumn - 1;
  // An area the run's combo does not list leaves the shown area, the rows and the marked row as
  // they were.
  if (area < 0 || area >= static_cast<int>(m_run.digitalComboEntries.size())) return false;
  showGrid(area);
  // Table row kAggregationRow + 4 marks grid row 4.
  m_markedRow = tableRow - kAggregationRow;
  return true;
}

void DigitalGrid::writeBackScores() {
  TextGrid& grid = m_tables.grid;
  // Rows taken out of the table since the fill (the first sheet made the answer key) would put
  // each score on the wrong sheet.
  if (m_area < 0 || grid.rows() != m_filledTableRows) return;
  const std::string label = digitalColumnLabel(m_area);
  for (int k = 1; k <= rowCount(); ++k) {
    const DigitalRow& row = m_rows[static_cast<std::size_t>(k - 1)];
    if (!row.scoreFromTable) continue;
    for (int col = 1; col < grid.cols(); ++col) {
      if (grid.text(kHeaderRow, col) != label) continue;
      // Cells that already match are skipped, so saved is cleared only when a cell really changes.
      if (grid.text(k + kAggregationRow, col) == row.score) continue;
      grid.setText(k + kAggregationRow, col, row.score);
      m_tables.saved = false;
    }
  }
}

bool DigitalGrid::inputScores(int row, UserPrompts& prompts) {
  const std::optional<std::string> answer = prompts.askText(kScoreEntryPrompt, kScoreEntryTitle, "");
  // A cancelled dialog (nullopt) and an empty answer both leave every score as it was.
  if (!answer || answer->empty()) return false;
  applyScores(row, *answer);
  return true;
}

void DigitalGrid::applyScores(int row, std::string_view answer) {
  int target = row;
  for (std::string& piece : splitCellInput(answer)) {
    // Pieces past the last row are dropped: three pieces from row 4 of five fill rows 4 and 5.
    if (!hasRow(target)) break;
    m_rows[static_cast<std::size_t>(target - 1)].score = std::move(piece);
    ++target;
  }
  writeBackScores();
}

std::string DigitalGrid::cellText(int row, int col) const {
  if (!hasRow(row)) return {};
  const DigitalRow& shown = this->row(row);
  switch (col) {
    case kNameColumn: return shown.fileName;
    case kPictureColumn: return shown.hasCutOut ? std::string() : std::string(kNoCutOutText);
    case kScoreColumn: return shown.score;
    default: return {};
  }
}

void DigitalGrid::setScore(int row, std::string text) {
  if (hasRow(row)) m_rows[static_cast<std::size_t>(row - 1)].score = std::move(text);
}

void DigitalGrid::clearCell(int row, int col) {
  if (!hasRow(row)) return;
  DigitalRow& cleared = m_rows[static_cast<std::size_t>(row - 1)];
  // Column 1 holds no stored text, so clearing it changes nothing.
  if (col == kNameColumn) cleared.fileName.clear();
  if (col == kScoreColumn) cleared.score.clear();
}

int DigitalGrid::firstRowWithCutOut() const {
  for (int k = 1; k <= rowCount(); ++k) {
    if (row(k).hasCutOut) return k;
  }
  return 0;
}

std::string DigitalGrid::scanOfRow(int row) const {
  return hasRow(row) ? scanOfSheet(m_run, m_area, row) : std::string();
}

}  // namespace omr::reader
