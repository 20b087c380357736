/*
 * Turns grid keys into editor actions and carries out the in-cell editor's commit.
 * digitalKeyAction decides whether a key opens the editor, and confirmAndClearDigitalCell asks
 * before it empties a cell. DigitalEditor keeps the edited row and the edit-origin flag, so that
 * enterReleased stores text only on a later release of Enter. A commit sets the grid's score,
 * writes the scores back to the result table and reports where the cursor goes next.
 */
#include "omr/reader/DigitalEditing.h"

#include "omr/platform/HalfWidth.h"

namespace omr::reader {

GridAction digitalKeyAction(const DigitalGrid& grid, CellPosition cell, DigitalKey key,
                            char digit) {
  // Only the score column of an existing row is editable; rows count from 1, under the header row.
  const bool editable = cell.col >= kScoreColumn && cell.col < kDigitalColumnCount &&
                        cell.row >= 1 && cell.row <= grid.rowCount();
  switch (key) {
    case DigitalKey::Delete:
    // Delete and Backspace ask in any column; clearCell afterwards acts only on the name and score
    // columns.
    case DigitalKey::Backspace: return {GridActionKind::AskClear};
    case DigitalKey::Enter:
      if (!editable) return {};
      return {GridActionKind::OpenEditor, grid.cellText(cell.row, cell.col), true, true};
    case DigitalKey::Digit:
      if (!editable || digit < '0' || digit > '9') return {};
      return {GridActionKind::OpenEditor, std::string(1, digit)};
    case DigitalKey::Plus: return editable ? GridAction{GridActionKind::OpenEditor, "+"} : GridAction{};
    case DigitalKey::Minus: return editable ? GridAction{GridActionKind::OpenEditor, "-"} : GridAction{};
    case DigitalKey::Other: break;
  }
  return {};
}

bool confirmAndClearDigitalCell(DigitalGrid& grid, CellPosition cell, UserPrompts& prompts) {
  const MessageAnswer answer = prompts.showMessage(kClearValueQuestion, kDigitalPanelCaption,
                                                   MessageIcon::Warning, MessageButtons::YesNoCancel);
  if (answer != MessageAnswer::Yes) return false;
  grid.clearCell(cell.row, cell.col);
  return true;
}

void DigitalEditor::open(int row, bool openedByEnter) {
  m_row = row;
  m_openedByEnter = openedByEnter;
}

std::optional<DigitalCommit> DigitalEditor::enterReleased(DigitalGrid& grid, std::string_view text) {
  if (!isOpen()) return std::nullopt;
  if (m_openedByEnter) {
    m_openedByEnter = false;
    return std::nullopt;
  }
  const int row = m_row;
  std::string stored = platform::toHalfWidth(text);
  // reopen depends on the text after conversion, so an empty commit moves down without reopening
  // the editor.
  const bool reopen = !stored.empty();
  grid.setScore(row, std::move(stored));
  close();
  grid.writeBackScores();
  // A row at or past the last one keeps the cursor where it is and never reopens the editor.
  if (row >= grid.rowCount()) return DigitalCommit{row, false};
  return DigitalCommit{row + 1, reopen};
}

}  // namespace omr::reader
