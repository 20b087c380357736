// The digital scoring panel's keys and in-cell editor: the Enter that opens the editor does not
// commit, each commit writes the result table and moves down, and Delete asks first.

#include <gtest/gtest.h>

#include "DigitalRun.h"
#include "omr/reader/DigitalEditing.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

using testing::DigitalRun;
using testing::ScriptedPrompts;

// The result-table column that these tests read and set as area 0's score column.
constexpr int kDe1 = 1;

struct ThreeSheets : DigitalRun {
  // Area 0 is filled before each test, because an unfilled grid (area -1) writes nothing back.
  ThreeSheets() : DigitalRun(3, false, {"デ1"}, {"デ1"}) { grid.showGrid(0); }
  DigitalGrid grid{tables, run};
};

TEST(DigitalEditingTest, KeysOpenTheEditorOnlyOnTheScoreColumnAndDeleteAsksAnywhere) {
  ThreeSheets run;
  // setScore changes only the panel, and that panel text is what Enter hands to the editor.
  run.grid.setScore(2, "4");
  struct Case {
    CellPosition cell;
    DigitalKey key;
    char digit;
    GridAction action;
  };
  for (const Case& c : {
           // Enter opens the editor with the cell's current text, all selected and marked as
           // opened by Enter; typed characters open it with just that character.
           Case{{2, 2}, DigitalKey::Enter, 0, {GridActionKind::OpenEditor, "4", true, true}},
           Case{{2, 2}, DigitalKey::Digit, '7', {GridActionKind::OpenEditor, "7"}},
           Case{{2, 2}, DigitalKey::Plus, 0, {GridActionKind::OpenEditor, "+"}},
           Case{{2, 2}, DigitalKey::Minus, 0, {GridActionKind::OpenEditor, "-"}},
           Case{{2, 2}, DigitalKey::Other, 0, {}},
           Case{{2, 1}, DigitalKey::Enter, 0, {}},
           Case{{2, 0}, DigitalKey::Digit, '7', {}},
           Case{{2, 0}, DigitalKey::Delete, 0, {GridActionKind::AskClear}},
           Case{{1, 2}, DigitalKey::Backspace, 0, {GridActionKind::AskClear}},
       }) {
    SCOPED_TRACE(::testing::Message() << c.cell.row << "," << c.cell.col << " key " << int(c.key));
    EXPECT_EQ(digitalKeyAction(run.grid, c.cell, c.key, c.digit), c.action);
  }
}

TEST(DigitalEditingTest, TypedScoresWithEnterMoveDownAndLandInTheResultTable) {
  ThreeSheets run;
  DigitalEditor editor;
  editor.open(1, true);                                          // Enter in the grid
  // The first release only clears the edit-origin flag, so the editor stays open on row 1 with
  // nothing stored.
  EXPECT_FALSE(editor.enterReleased(run.grid, "").has_value());  // ... comes up: nothing stored
  EXPECT_TRUE(editor.isOpen());

  // The full-width digit is stored half-width, the cursor goes to row 2, and reopen is true
  // because the text was not empty.
  const auto first = editor.enterReleased(run.grid, "８");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->row, 2);
  EXPECT_TRUE(first->reopen);
  EXPECT_EQ(run.tableCell(1, kDe1), "8");  // half-width

  // Opened again by the commit rather than by Enter, so the next release stores at once.
  editor.open(first->row, false);
  const auto second = editor.enterReleased(run.grid, "10");
  EXPECT_EQ(run.tableCell(2, kDe1), "10");
  ASSERT_TRUE(second.has_value());

  editor.open(second->row, false);
  const auto last = editor.enterReleased(run.grid, "6");
  ASSERT_TRUE(last.has_value());
  // Row 3 is the last of three, so enterReleased returns that same row with reopen false.
  EXPECT_EQ(last->row, 3);  // the last row: the cursor stays and the editor stays shut
  EXPECT_FALSE(last->reopen);
  EXPECT_FALSE(editor.isOpen());
  EXPECT_EQ(run.tableCell(3, kDe1), "6");
}

TEST(DigitalEditingTest, AnEmptyEnterStoresTheEmptyTextMovesDownAndDoesNotReopen) {
  ThreeSheets run;
  // The table is set before showGrid so that row 1 loads 5 and is marked for write-back.
  run.setTableCell(1, kDe1, "5");
  run.grid.showGrid(0);
  DigitalEditor editor;
  editor.open(1, false);
  // The empty text replaces the 5 in the table, and reopen is false because nothing was stored.
  const auto commit = editor.enterReleased(run.grid, "");
  ASSERT_TRUE(commit.has_value());
  EXPECT_EQ(commit->row, 2);
  EXPECT_FALSE(commit->reopen);
  EXPECT_EQ(run.tableCell(1, kDe1), "");
}

TEST(DigitalEditingTest, DeleteClearsThePanelsCellOnYesAndLeavesTheTableToTheNextWriteBack) {
  ThreeSheets run;
  run.setTableCell(2, kDe1, "9");
  run.grid.showGrid(0);
  ScriptedPrompts prompts;
  // Answers are used in order: No for the first question, Yes for the second.
  prompts.answers = {MessageAnswer::No, MessageAnswer::Yes};
  EXPECT_FALSE(confirmAndClearDigitalCell(run.grid, {2, kScoreColumn}, prompts));
  EXPECT_EQ(run.grid.row(2).score, "9");
  EXPECT_TRUE(confirmAndClearDigitalCell(run.grid, {2, kScoreColumn}, prompts));
  EXPECT_EQ(prompts.messages.back().text, "値をクリアします。よろしいですか？");
  EXPECT_EQ(prompts.messages.back().buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(run.grid.row(2).score, "");
  // Clearing changes only the panel; the table keeps 9 until writeBackScores runs.
  EXPECT_EQ(run.tableCell(2, kDe1), "9");
  run.grid.writeBackScores();
  EXPECT_EQ(run.tableCell(2, kDe1), "");
}

}  // namespace
}  // namespace omr::reader
