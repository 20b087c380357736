// The keyboard and mouse bindings of the result table.

#include <gtest/gtest.h>

#include "EditingTable.h"
#include "omr/reader/CellEdits.h"
#include "omr/reader/GridClicks.h"
#include "omr/reader/GridKeys.h"

namespace omr::reader {
namespace {

using namespace testing;
using Kind = GridActionKind;

// A typed-character event; its key is GridKey::Character.
GridKeyEvent character(char c, bool shift = false) { return {GridKey::Character, shift, c}; }
// A non-character key carries the null character.
GridKeyEvent key(GridKey k, bool shift = false) { return {k, shift, '\0'}; }

// What a typed character is expected to give: the editor opened on that text, neither selected nor
// marked as opened by Enter.
GridAction editor(std::string text) { return {Kind::OpenEditor, std::move(text), false, false}; }

struct KeyCase {
  CellPosition cell;
  GridKeyEvent event;
  GridAction action;
};

// Input rows lie above row 4, where the sheet rows start, so the cases cover a read question cell,
// the name column, the digital column, the two trailing columns and the rows just outside the
// table.
TEST(GridKeys, BindingsByKeyAndCell) {
  const ResultTables tables = editingTable();
  const CellPosition answer{kReadRow, 1};
  // Letters swap case with Shift, and Shift on 8, 9, [ and ] gives ( ) { }, while Shift on 7, +
  // and - keeps the key's own character; unshifted [ and * open nothing.
  const KeyCase cases[] = {
      // Showing a cell: the scan, or the digital scoring panel for a digital column.
      {answer, key(GridKey::Space), {Kind::ShowScannedImage}},
      {{kReadRow, 3}, key(GridKey::Space, true), {Kind::ShowScannedImage}},
      {{kReadRow, kDigitalColumn}, key(GridKey::Space), {Kind::ShowDigitalScore}},
      {{kAnswerKeyRow, 1}, key(GridKey::Space), {}},
      {{kReadRow, 0}, key(GridKey::Space), {}},
      {{kReadRow, kSkewColumn}, key(GridKey::Space), {}},
      // Clearing asks on any cell below the header.
      {answer, key(GridKey::Delete), {Kind::AskClear}},
      {{kUnreadableRow, 0}, key(GridKey::Backspace), {Kind::AskClear}},
      {{kPointsRow, kSkewColumn}, key(GridKey::Delete), {Kind::AskClear}},
      {{kHeaderRow, 1}, key(GridKey::Delete), {}},
      {{kLastRow + 1, 1}, key(GridKey::Delete), {}},
      {answer, key(GridKey::Escape), {Kind::HideImageViewer}},
      // Enter opens the editor on the cell's text, selected, remembering it was Enter.
      {answer, key(GridKey::Enter), {Kind::OpenEditor, "2", true, true}},
      {{kAggregationRow, 2}, key(GridKey::Enter), {Kind::OpenEditor, "", true, true}},
      {{kReadRow, kDigitalColumn}, key(GridKey::Enter), {Kind::OpenEditor, "", true, true}},
      // Typed characters open the editor with their text.
      {answer, character('0'), editor("0")},
      {answer, character('7', true), editor("7")},
      {answer, character('8'), editor("8")},
      {answer, character('8', true), editor("(")},
      {answer, character('9', true), editor(")")},
      {answer, character('[', true), editor("{")},
      {answer, character(']', true), editor("}")},
      {answer, character('['), {}},
      {answer, character('+'), editor("+")},
      {answer, character('+', true), editor("+")},
      {answer, character('-', true), editor("-")},
      {answer, character('A'), editor("a")},
      {answer, character('a', true), editor("A")},
      {answer, character('Z', true), editor("Z")},
      {answer, character('*'), {}},
      {{kPointsRow, 4}, character('3'), editor("3")},
      // Never on the name column, the header or the two trailing columns.
      {{kReadRow, 0}, character('1'), {}},
      {{kReadRow, 0}, key(GridKey::Enter), {}},
      {{kHeaderRow, 1}, character('1'), {}},
      {{kReadRow, kRotationColumn}, character('1'), {}},
      {{kAnswerKeyRow, kSkewColumn}, key(GridKey::Enter), {}},
      // Red-cell navigation from anywhere; plain arrows are the grid's own.
      {answer, key(GridKey::Right, true), {Kind::NextRedCell}},
      {{kHeaderRow, 0}, key(GridKey::Left, true), {Kind::PreviousRedCell}},
      {answer, key(GridKey::Right), {}},
      {answer, key(GridKey::Up, true), {}},
      {answer, key(GridKey::Other), {}},
  };
  // Each key case is checked on its own, the message naming the cell, the key and the action
  // actually returned.
  for (const KeyCase& c : cases) {
    const GridAction action = actionForKey(tables.grid, c.cell, c.event);
    EXPECT_EQ(action, c.action) << "row " << c.cell.row << " col " << c.cell.col << " key "
                                << static_cast<int>(c.event.key) << " '" << c.event.character
                                << "' shift " << c.event.shift << " gave "
                                << static_cast<int>(action.kind) << " '" << action.text << "'";
  }
}

// keyTypedOnJapaneseLayout turns a typed character into the key and Shift state that produce it;
// for example = becomes Shift with -, which the bindings give as -, and ! becomes Shift with 1,
// kept as 1. Characters without a key, such as *, space and the null character, give no event.
TEST(GridKeys, TypedCharactersOfAJapaneseKeyboard) {
  const struct {
    char typed;
    std::optional<char> key;
    bool shift;
    const char* editorText;
  } cases[] = {
      {'5', '5', false, "5"}, {'(', '8', true, "("},  {')', '9', true, ")"}, {'{', '[', true, "{"},
      {'}', ']', true, "}"},  {';', '+', false, "+"}, {'+', '+', true, "+"}, {'-', '-', false, "-"},
      {'=', '-', true, "-"},  {'q', 'Q', false, "q"}, {'Q', 'Q', true, "Q"}, {'!', '1', true, "1"},
      {'*', {}, false, ""},   {' ', {}, false, ""},   {'\0', {}, false, ""},
  };
  const ResultTables tables = editingTable();
  for (const auto& c : cases) {
    const auto event = keyTypedOnJapaneseLayout(c.typed);
    ASSERT_EQ(event.has_value(), c.key.has_value()) << c.typed;
    if (!event) continue;
    EXPECT_EQ(event->key, GridKey::Character);
    EXPECT_EQ(event->character, *c.key) << c.typed;
    EXPECT_EQ(event->shift, c.shift) << c.typed;
    EXPECT_EQ(actionForKey(tables.grid, {kReadRow, 1}, *event), editor(c.editorText)) << c.typed;
  }
}

struct ClickCase {
  CellPosition cell;
  MouseButton button;
  bool shift;
  GridAction action;
};

// Left on the name column opens the scanned files, and on a question cell shows the scan, even for
// the unreadable sheet; on an input row it opens the editor selected but not by Enter. Shift with
// left asks to clear, except on the unreadable row, where the status says it cannot. Right opens
// the input box on question and digital cells whatever Shift is, and on the name column only in
// input rows.
TEST(GridClicks, BindingsByButtonAndCell) {
  const ResultTables tables = editingTable();
  const GridAction cannotClear{Kind::ShowStatus, "クリアできません。"};
  const ClickCase cases[] = {
      {{kReadRow, 0}, MouseButton::Left, false, {Kind::OpenScannedFiles}},
      {{kUnreadableRow, 0}, MouseButton::Left, false, {Kind::OpenScannedFiles}},
      {{kReadRow, 2}, MouseButton::Left, false, {Kind::ShowScannedImage}},
      {{kUnreadableRow, 2}, MouseButton::Left, false, {Kind::ShowScannedImage}},
      {{kReadRow, kDigitalColumn}, MouseButton::Left, false, {Kind::ShowDigitalScore}},
      {{kReadRow, kSkewColumn}, MouseButton::Left, false, {}},
      {{kAnswerKeyRow, 2}, MouseButton::Left, false, {Kind::OpenEditor, "", true, false}},
      {{kAggregationRow, 0}, MouseButton::Left, false, {}},
      {{kPointsRow, kRotationColumn}, MouseButton::Left, false, {}},
      // Shift + left clears, except on a sheet that could not be read.
      {{kReadRow, 2}, MouseButton::Left, true, {Kind::AskClear}},
      {{kAnswerKeyRow, 1}, MouseButton::Left, true, {Kind::AskClear}},
      {{kUnreadableRow, 2}, MouseButton::Left, true, cannotClear},
      {{kUnreadableRow, 0}, MouseButton::Left, true, cannotClear},
      // Right opens the input box; on input rows the name column too.
      {{kReadRow, 1}, MouseButton::Right, false, {Kind::OpenInputBox}},
      {{kUnreadableRow, 1}, MouseButton::Right, false, {Kind::OpenInputBox}},
      {{kReadRow, kDigitalColumn}, MouseButton::Right, true, {Kind::OpenInputBox}},
      {{kReadRow, 0}, MouseButton::Right, false, {}},
      {{kReadRow, kRotationColumn}, MouseButton::Right, false, {}},
      {{kPointsRow, 0}, MouseButton::Right, false, {Kind::OpenInputBox}},
      {{kAggregationRow, kDigitalColumn}, MouseButton::Right, false, {Kind::OpenInputBox}},
      {{kAggregationRow, kSkewColumn}, MouseButton::Right, false, {}},
      // Outside the table, on the header or with another button: nothing.
      {{kHeaderRow, 1}, MouseButton::Left, false, {}},
      {{kHeaderRow, 1}, MouseButton::Right, false, {}},
      {{kLastRow + 1, 1}, MouseButton::Left, true, {}},
      {{kReadRow, 8}, MouseButton::Right, false, {}},
      {{-1, -1}, MouseButton::Left, false, {}},
      {{kReadRow, 1}, MouseButton::Other, false, {}},
  };
  // Clicks outside the grid, on column 8 past the last column or at -1, -1, give no action.
  for (const ClickCase& c : cases) {
    const GridAction action = actionForClick(tables, c.cell, c.button, c.shift);
    EXPECT_EQ(action, c.action) << "row " << c.cell.row << " col " << c.cell.col << " button "
                                << static_cast<int>(c.button) << " shift " << c.shift << " gave "
                                << static_cast<int>(action.kind) << " '" << action.text << "'";
  }
}

// Sheet rows start at row 4, so row r takes file r − 4 single-sided, or file 2(r − 4) and the next
// when two-sided; an index past the list is left out, so row 5 two-sided gets only its front, row
// 7 gets nothing, and row 3 above the sheets gets nothing.
TEST(GridClicks, ScannedFilesOfASheetRow) {
  const std::vector<std::string> files{"/s/1.jpg", "/s/2.jpg", "/s/3.jpg"};
  using Files = std::vector<std::string>;
  EXPECT_EQ(scannedFilesOfRow(files, false, 4), Files{"/s/1.jpg"});
  EXPECT_EQ(scannedFilesOfRow(files, false, 6), Files{"/s/3.jpg"});
  EXPECT_EQ(scannedFilesOfRow(files, false, 7), Files{});
  EXPECT_EQ(scannedFilesOfRow(files, true, 4), (Files{"/s/1.jpg", "/s/2.jpg"}));
  EXPECT_EQ(scannedFilesOfRow(files, true, 5), Files{"/s/3.jpg"}) << "the back is missing";
  EXPECT_EQ(scannedFilesOfRow(files, true, 3), Files{});
}

}  // namespace
}  // namespace omr::reader
