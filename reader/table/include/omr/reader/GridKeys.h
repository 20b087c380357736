#pragma once
// The keyboard bindings of the result table. Keys are named as on a Japanese keyboard: the
// parentheses are Shift + 8 and 9, the braces Shift + [ and ], and "+" shares the ";" key.
// Other layouts reach the same bindings through keyTypedOnJapaneseLayout or their own mapping.

#include <optional>

#include "omr/reader/GridActions.h"

namespace omr::reader {

enum class GridKey {
  Other,
  Space,
  Delete,
  Backspace,
  Escape,
  Enter,
  Left,
  Right,
  Up,
  Down,
  Character,  // a key that types a character; GridKeyEvent::character says which
};

struct GridKeyEvent {
  GridKey key = GridKey::Other;
  bool shift = false;
  // For GridKey::Character, the key as printed on its cap without Shift: '0'-'9', 'A'-'Z'
  // (either case), '+' for the "+" key, '-', '[' and ']'. Other keys bind nothing.
  char character = '\0';
};

// The action for a key pressed while the cursor is on `cell`:
//   Space                      sheet answer cell   show the cell (cellShowAction)
//   Delete, Backspace          any cell below the header   ask to clear it
//   Escape                     anywhere            hide the image viewer
//   Enter                      editable cell       editor with the cell's text, all selected
//   0-9, "+", "-"              editable cell       editor with that character
//   A-Z                        editable cell       editor with the letter, upper case with Shift
//   Shift + 8, 9, [, ]         editable cell       editor with "(", ")", "{", "}"
//   Shift + Right / Left       anywhere            next / previous light-red cell
// Shift with any other digit types the digit; everything else does nothing.
GridAction actionForKey(const TextGrid& grid, CellPosition cell, const GridKeyEvent& event);

// The key (and Shift) that types `typed` on a Japanese keyboard, for windows that receive
// characters rather than key codes: '(' is Shift + 8, '+' is Shift + the "+" key, ';' that key
// alone, 'a' is A and 'A' Shift + A. Nothing for characters no binding uses.
std::optional<GridKeyEvent> keyTypedOnJapaneseLayout(char typed);

}  // namespace omr::reader
