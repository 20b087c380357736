#pragma once
// Keys and the in-cell editor of the digital scoring panel. The panel owns the text box; this
// knows which row it edits and whether the Enter that opened it is still to come up.
//
// Unlike the result table's editor, this one commits on the release of Enter: the release of
// the Enter that opened the editor must not commit the text it was opened with, so the
// edit-origin flag swallows exactly that one release.

#include <optional>
#include <string>
#include <string_view>

#include "omr/reader/DigitalGrid.h"
#include "omr/reader/GridActions.h"

namespace omr::reader {

inline constexpr std::string_view kClearValueQuestion = "値をクリアします。よろしいですか？";

enum class DigitalKey {
  Other,
  Enter,
  Delete,
  Backspace,
  Digit,  // 0-9 of the main keyboard; the numeric keypad's digits are Other
  Plus,   // the "+" key of the main keyboard
  Minus,  // the "-" key of the main keyboard
};

// The action for a key pressed in the grid with the cursor on (row, col):
//   Enter             column 2 and beyond   editor with the cell's text, all selected, by Enter
//   0-9, "+", "-"     column 2 and beyond   editor holding that one character
//   Delete, Backspace any column            ask kClearValueQuestion, then clear the cell
// `digit` names the digit for DigitalKey::Digit.
GridAction digitalKeyAction(const DigitalGrid& grid, CellPosition cell, DigitalKey key,
                            char digit = '\0');

// Delete and Backspace: asks with Yes/No/Cancel and a warning; Yes empties the panel's cell.
// The result table gets the empty score at the next write-back. True when the cell was cleared.
bool confirmAndClearDigitalCell(DigitalGrid& grid, CellPosition cell, UserPrompts& prompts);

// Where the editor leaves the grid after Enter came up.
struct DigitalCommit {
  int row = 0;          // the grid's current row afterwards
  bool reopen = false;  // open the editor again on that row (the stored text was not empty)
};

class DigitalEditor {
 public:
  // The edit-origin flag is set when the editor was opened by the grid's Enter.
  void open(int row, bool openedByEnter);
  bool isOpen() const { return m_row > 0; }
  // The Enter that opened the editor has not come up yet.
  bool waitsForOpeningEnter() const { return isOpen() && m_openedByEnter; }
  int row() const { return m_row; }

  // Enter came up in the editor holding `text`. The release of the opening Enter only clears
  // the flag. Otherwise the text goes half-width into the row's score, the editor closes, the
  // scores are written back and the cursor moves one row down; at the last row it stays and
  // the editor is not opened again.
  std::optional<DigitalCommit> enterReleased(DigitalGrid& grid, std::string_view text);
  // Escape: closes without storing.
  void close() { m_row = 0; }

 private:
  int m_row = 0;
  bool m_openedByEnter = false;
};

}  // namespace omr::reader
