/*
 * Translates keyboard events on the result grid into GridActions. Character keys open the editor,
 * pre-filled with the typed text, on editable cells. Other keys are looked up in a fixed binding
 * table, each entry of which also names where it applies. keyTypedOnJapaneseLayout turns a typed
 * character back into the key and shift state pressed on a Japanese keyboard, giving an event that
 * actionForKey accepts.
 */
#include "omr/reader/GridKeys.h"

#include <array>
#include <cctype>
#include <string_view>

namespace omr::reader {
namespace {

enum class Where { Anywhere, BodyCell, SheetAnswerCell, EditableCell };

// Keys whose action does not depend on the character they type. An empty `shift` matches both.
struct KeyBinding {
  GridKey key;
  std::optional<bool> shift;
  Where where;
  GridActionKind action;
};

// The first entry matching key and shift decides. If its place rule fails, the result is empty and
// no later entry is tried. The arrow keys act only with Shift held.
constexpr std::array kKeyBindings{
    KeyBinding{GridKey::Space, std::nullopt, Where::SheetAnswerCell,
               GridActionKind::ShowScannedImage},
    KeyBinding{GridKey::Delete, std::nullopt, Where::BodyCell, GridActionKind::AskClear},
    KeyBinding{GridKey::Backspace, std::nullopt, Where::BodyCell, GridActionKind::AskClear},
    KeyBinding{GridKey::Escape, std::nullopt, Where::Anywhere, GridActionKind::HideImageViewer},
    KeyBinding{GridKey::Enter, std::nullopt, Where::EditableCell, GridActionKind::OpenEditor},
    KeyBinding{GridKey::Right, true, Where::Anywhere, GridActionKind::NextRedCell},
    KeyBinding{GridKey::Left, true, Where::Anywhere, GridActionKind::PreviousRedCell},
};

// Character keys whose text is not the key's own character. An empty `shift` matches both.
struct CharacterBinding {
  char key;
  std::optional<bool> shift;
  std::string_view text;
};

// For example, Shift+8 types "(". '+' and '-' type themselves whether or not Shift is held.
constexpr std::array kCharacterBindings{
    CharacterBinding{'8', true, "("},         CharacterBinding{'9', true, ")"},
    CharacterBinding{'[', true, "{"},         CharacterBinding{']', true, "}"},
    CharacterBinding{'+', std::nullopt, "+"}, CharacterBinding{'-', std::nullopt, "-"},
};

// The characters Shift types on the digit row of a Japanese keyboard, from "1" on.
constexpr std::string_view kShiftedDigitRow = "!\"#$%&'()";
// Shifted characters of the other keys the bindings use.
constexpr std::array<std::pair<char, char>, 4> kShiftedKeys{
    {{'{', '['}, {'}', ']'}, {'+', '+'}, {'=', '-'}}};
// The unshifted key that carries '+' when shifted. Both states are reported as the '+' key.
constexpr char kPlusKeyUnshifted = ';';

bool matchesShift(std::optional<bool> wanted, bool shift) { return !wanted || *wanted == shift; }

bool isWhere(Where where, const TextGrid& grid, CellPosition cell) {
  switch (where) {
    case Where::Anywhere:
      return true;
    case Where::BodyCell:
      return cell.row > kHeaderRow && grid.contains(cell.row, cell.col);
    case Where::SheetAnswerCell:
      return isSheetAnswerCell(grid, cell);
    case Where::EditableCell:
      return isEditableCell(grid, cell);
  }
  return false;
}

// The bindings are tried first, then digits as typed, then letters in upper case with Shift and
// lower case without. For example, Shift+9 gives ")" and 9 alone gives "9".
std::optional<std::string> characterKeyText(const GridKeyEvent& event) {
  for (const CharacterBinding& binding : kCharacterBindings) {
    if (binding.key == event.character && matchesShift(binding.shift, event.shift))
      return std::string(binding.text);
  }
  const auto c = static_cast<unsigned char>(event.character);
  if (std::isdigit(c)) return std::string(1, event.character);
  if (std::isalpha(c))
    return std::string(1, static_cast<char>(event.shift ? std::toupper(c) : std::tolower(c)));
  return std::nullopt;
}

// The byEnter value fills both trailing flags of the action.
GridAction editorAction(std::string text, bool byEnter) {
  return {GridActionKind::OpenEditor, std::move(text), byEnter, byEnter};
}

}  // namespace

GridAction actionForKey(const TextGrid& grid, CellPosition cell, const GridKeyEvent& event) {
  if (event.key == GridKey::Character) {
    const auto text = characterKeyText(event);
    if (!text || !isEditableCell(grid, cell)) return {};
    return editorAction(*text, false);
  }
  for (const KeyBinding& binding : kKeyBindings) {
    if (binding.key != event.key || !matchesShift(binding.shift, event.shift)) continue;
    if (!isWhere(binding.where, grid, cell)) return {};
    // Replaced by cellShowAction so that digital columns show their score.
    if (binding.action == GridActionKind::ShowScannedImage) return cellShowAction(grid, cell);
    if (binding.action == GridActionKind::OpenEditor)
      return editorAction(grid.text(cell.row, cell.col), true);
    return {binding.action};
  }
  return {};
}

// Works backwards from the typed character. For example, '(' sits at index 7 of kShiftedDigitRow,
// giving Shift+'8', which actionForKey turns back into "(". '=' gives Shift+'-', which still types
// "-".
std::optional<GridKeyEvent> keyTypedOnJapaneseLayout(char typed) {
  const auto c = static_cast<unsigned char>(typed);
  if (std::isdigit(c) || typed == '-' || typed == '[' || typed == ']')
    return GridKeyEvent{GridKey::Character, false, typed};
  if (std::isalpha(c))
    return GridKeyEvent{GridKey::Character, std::isupper(c) != 0,
                        static_cast<char>(std::toupper(c))};
  if (typed == kPlusKeyUnshifted) return GridKeyEvent{GridKey::Character, false, '+'};
  const auto digit = kShiftedDigitRow.find(typed);
  if (digit != std::string_view::npos)
    return GridKeyEvent{GridKey::Character, true, static_cast<char>('1' + digit)};
  for (const auto& [shifted, key] : kShiftedKeys) {
    if (shifted == typed) return GridKeyEvent{GridKey::Character, true, key};
  }
  return std::nullopt;
}

}  // namespace omr::reader
