// Changing cells by hand: the in-place editor, clearing, and what recolouring makes of it.

#include <gtest/gtest.h>

#include "EditingTable.h"
#include "omr/reader/CellEdits.h"
#include "omr/reader/Colouring.h"
#include "omr/reader/InPlaceEditor.h"

namespace omr::reader {
namespace {

using namespace testing;

// Each test starts from the shared editing table marked as saved, so a cleared flag shows that an
// edit happened.
class CellEditingTest : public ::testing::Test {
 protected:
  void SetUp() override { m_tables.saved = true; }

  ResultTables m_tables = editingTable();
  ScriptedPrompts m_prompts;
  InPlaceEditor m_editor;
};

TEST_F(CellEditingTest, CommitWritesHalfWidthDropsTheMeasurementAndMovesRight) {
  const CellPosition cell{kReadRow, 2};
  // Committing halves full-width text, replaces the measurement with "999" and returns the cell to
  // the right.
  const auto next = commitEditorText(m_tables, cell, "１２Ａ");
  EXPECT_EQ(next, (CellPosition{kReadRow, 3}));
  EXPECT_EQ(m_tables.grid.text(kReadRow, 2), "12A");
  EXPECT_EQ(m_tables.reliGrid.text(kReadRow, 2), "999");
  EXPECT_FALSE(m_tables.saved);
  EXPECT_EQ(m_tables.reliGrid.text(kReadRow, 1), "9.0") << "neighbours keep theirs";

  // A corrected cell was doubtful (light red); with no measurement it is judged sure, shown at
  // once and again after recolouring.
  EXPECT_EQ(m_tables.grid.color(kReadRow, 2), QbColor::BrightWhite);
  ASSERT_TRUE(paintColor(m_tables, Settings{}, m_prompts));
  EXPECT_EQ(m_tables.grid.color(kReadRow, 2), QbColor::BrightWhite);
  EXPECT_EQ(m_tables.grid.text(kReadRow, 2), "12A");
  ASSERT_TRUE(noMarkValue(m_tables, Settings{}));
  EXPECT_EQ(m_tables.grid.text(kReadRow, 2), "12A") << "the no-mark rule leaves it alone";
}

// Half-width commas become full-width. Full-width commas stay full-width while letters are halved.
// CR and LF are removed. As a result, typed text never adds a separator to a comma-separated row.
TEST_F(CellEditingTest, TypedCommasAndLineBreaksNeverReachAResultFileAsSeparators) {
  struct Case {
    std::string typed;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"山田,太郎", "山田，太郎"},
      {"Ａ，Ｂ", "A，B"},  // the half-width form of "，" would be a separator again
      {"1\r\n2", "12"},
  };
  for (const Case& c : cases) {
    // All cases write the same cell, each overwriting the one before.
    commitEditorText(m_tables, {kAnswerKeyRow, 2}, c.typed);
    EXPECT_EQ(m_tables.grid.text(kAnswerKeyRow, 2), c.stored) << c.typed;
  }
}

TEST_F(CellEditingTest, CommitOnTheLastColumnStaysThere) {
  // With the digital column last there is no cell to its right, so the returned position is the
  // edited one.
  m_tables.grid.setCols(kDigitalColumn + 1);  // no trailing columns left to move into
  EXPECT_EQ(commitEditorText(m_tables, {kPointsRow, kDigitalColumn}, "3"),
            (CellPosition{kPointsRow, kDigitalColumn}));
}

TEST_F(CellEditingTest, DigitalColumnsKeepTheMeasurementTable) {
  const TextGrid measurements = m_tables.reliGrid;
  // A commit in a digital column leaves the whole measurement grid equal to its copy, unlike other
  // columns, which get "999".
  commitEditorText(m_tables, {kReadRow, kDigitalColumn}, "8");
  EXPECT_EQ(m_tables.grid.text(kReadRow, kDigitalColumn), "8");
  EXPECT_EQ(m_tables.reliGrid, measurements);
  EXPECT_FALSE(m_tables.saved);
}

TEST_F(CellEditingTest, TheEnterThatOpenedTheEditorDoesNotCommit) {
  // Passing true records that Enter opened the editor, and presses are ignored until
  // enterReleased.
  m_editor.open({kReadRow, 1}, true);
  EXPECT_FALSE(m_editor.enterPressed(m_tables, "5")) << "the opening key, still down";
  EXPECT_FALSE(m_editor.enterPressed(m_tables, "5")) << "its auto-repeat";
  EXPECT_TRUE(m_editor.isOpen());
  EXPECT_EQ(m_tables.grid.text(kReadRow, 1), "2");
  m_editor.enterReleased();
  // The first Enter after the release commits, closes the editor and moves right.
  EXPECT_EQ(m_editor.enterPressed(m_tables, "5"), (CellPosition{kReadRow, 2}));
  EXPECT_FALSE(m_editor.isOpen());
  EXPECT_EQ(m_tables.grid.text(kReadRow, 1), "5");
  EXPECT_FALSE(m_editor.enterPressed(m_tables, "6")) << "closed";
  // Column 2 keeps its reading because the closed editor committed nothing.
  EXPECT_EQ(m_tables.grid.text(kReadRow, 2), "-1");
}

TEST_F(CellEditingTest, AnEditorOpenedByTypingCommitsOnTheFirstEnter) {
  m_editor.open({kAnswerKeyRow, 3}, false);
  EXPECT_EQ(m_editor.cell(), (CellPosition{kAnswerKeyRow, 3}));
  EXPECT_EQ(m_editor.enterPressed(m_tables, "Ｂ"), (CellPosition{kAnswerKeyRow, 4}));
  EXPECT_EQ(m_tables.grid.text(kAnswerKeyRow, 3), "B");
}

TEST_F(CellEditingTest, EscapeClosesWithoutChange) {
  const ResultTables before = m_tables;
  m_editor.open({kReadRow, 1}, true);
  m_editor.escapePressed();
  EXPECT_FALSE(m_editor.isOpen());
  // Releasing Enter after Escape must not revive the closed editor.
  m_editor.enterReleased();
  EXPECT_FALSE(m_editor.enterPressed(m_tables, "7"));
  EXPECT_EQ(m_tables.grid, before.grid);
  EXPECT_EQ(m_tables.reliGrid, before.reliGrid);
  EXPECT_TRUE(m_tables.saved);

  // Reopening by typing forgets that an earlier editor was opened by Enter.
  m_editor.open({kReadRow, 1}, true);
  m_editor.open({kReadRow, 1}, false);
  // The returned position is only checked for being set.
  EXPECT_TRUE(m_editor.enterPressed(m_tables, "7"));
}

TEST_F(CellEditingTest, ClearingAsksAndOnlyYesEmptiesTheCell) {
  // Covers Yes, No and Cancel. Only Yes clears, and every answer follows the same warning with
  // three buttons.
  const struct {
    MessageAnswer answer;
    bool cleared;
  } cases[] = {
      {MessageAnswer::Yes, true}, {MessageAnswer::No, false}, {MessageAnswer::Cancel, false}};
  for (const auto& c : cases) {
    ResultTables tables = editingTable();
    tables.saved = true;
    ScriptedPrompts prompts;
    prompts.answers = {c.answer};
    EXPECT_EQ(confirmAndClearCell(tables, prompts, {kReadRow, 4}), c.cleared);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "値をクリアします。よろしいですか？");
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(prompts.messages[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(tables.grid.text(kReadRow, 4), c.cleared ? "" : "3");
    // The tables become unsaved only when the cell was really cleared.
    EXPECT_EQ(tables.saved, !c.cleared);
    EXPECT_EQ(tables.reliGrid.text(kReadRow, 4), "9.0") << "the measurement stays";
  }
  EXPECT_FALSE(confirmAndClearCell(m_tables, m_prompts, {kLastRow + 1, 1}));
  EXPECT_TRUE(m_prompts.messages.empty()) << "nothing to ask outside the table";
}

}  // namespace
}  // namespace omr::reader
