#pragma once
// The in-place editor: a text box laid over the cursor's cell. The window owns the text box and
// its text; this object knows which cell it edits and whether an Enter may commit yet.
//
// An editor opened by Enter must not be committed by that same key: the window forwards the
// editor's Enter presses (auto-repeats included) and releases, and presses are ignored until the
// opening key has come up.

#include <optional>
#include <string_view>

#include "omr/reader/GridActions.h"

namespace omr::reader {

// The commit itself: the cell gets the text in half-width characters, its measurement becomes
// kNoMeasurement and the table unsaved. Returns the cursor's next place, one column to the
// right (staying on the last column).
CellPosition commitEditorText(ResultTables& tables, CellPosition cell, std::string_view text);

class InPlaceEditor {
 public:
  // From an OpenEditor action: open(cell, action.openedByEnter).
  void open(CellPosition cell, bool openedByEnter);
  bool isOpen() const { return m_cell.has_value(); }
  // The cell being edited; only while open.
  CellPosition cell() const { return m_cell.value_or(CellPosition{}); }

  // Enter went down in the editor holding `text`: commits (commitEditorText), closes, and
  // returns where the cursor goes. Nothing while closed or while the opening Enter is held.
  std::optional<CellPosition> enterPressed(ResultTables& tables, std::string_view text);
  // Enter came up: the next press commits.
  void enterReleased() { m_openingEnterHeld = false; }
  // Closes without changing the cell.
  void escapePressed() { close(); }

 private:
  void close();

  std::optional<CellPosition> m_cell;
  bool m_openingEnterHeld = false;
};

}  // namespace omr::reader
