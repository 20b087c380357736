// The input box: texts, splitting the answer, filling cells to the right.

#include <gtest/gtest.h>

#include "EditingTable.h"
#include "omr/reader/CellInputBox.h"
#include "omr/reader/Colouring.h"

namespace omr::reader {
namespace {

using namespace testing;
using Items = std::vector<std::string>;

// Rows 1 to 3 each have their own title and prompt. Every row from 4 on shares the correction
// title. All prompts except the third end in the same hint.
TEST(CellInputBox, TitlesAndPrompts) {
  const std::string hint = "カンマ/タブ区切りで複数列に連続入力できます。";
  const struct {
    int row;
    const char* title;
    std::string prompt;
  } cases[] = {
      {1, "正答入力", "半角数字で正答を入力してください。\r\n\r\n" + hint},
      {2, "配点入力", "半角数字で配点を入力してください(省略時は1点)。\r\n\r\n" + hint},
      {3, "集計入力",
       "集計ルールを入力してください。\r\n\r\n( )で部分点問題群、{ }で順不同部分点問題群を作成で"
       "きます。\r\n\r\n連続した複数列に+または-を入力することで、読取文字をつなげて文字列として出"
       "力できます。"},
      {4, "修正入力", "半角数字で正しい値を入力してください。\r\n\r\n" + hint},
      {40, "修正入力", "半角数字で正しい値を入力してください。\r\n\r\n" + hint},
  };
  for (const auto& c : cases) {
    const auto texts = inputBoxTexts(c.row);
    ASSERT_TRUE(texts) << c.row;
    EXPECT_EQ(texts->title, c.title);
    EXPECT_EQ(texts->prompt, c.prompt);
  }
  // The header row and negative rows have no input box.
  EXPECT_FALSE(inputBoxTexts(0));
  EXPECT_FALSE(inputBoxTexts(-1));
}

// Half- and full-width commas are preferred as separators, and ';' is preferred over ':'. Half-
// and full-width spaces are trimmed at the ends but kept inside. Empty items survive, and
// full-width characters are halved, katakana included.
TEST(CellInputBox, SplittingTheAnswer) {
  const struct {
    const char* answer;
    Items items;
  } cases[] = {
      {"1,2,3", {"1", "2", "3"}},
      {"１，２", {"1", "2"}},
      {"1、2", {"1", "2"}},
      {"1;2", {"1", "2"}},
      {"1:2", {"1", "2"}},
      {"1\t2", {"1", "2"}},
      {"1;2,3", {"1;2", "3"}},  // a comma wins over the others
      {"1:2;3", {"1:2", "3"}},
      {" 1 , 2 ", {"1", "2"}},
      {"　Ａ　", {"A"}},
      {"1,,3", {"1", "", "3"}},
      {"1 2", {"1 2"}},
      {",", {"", ""}},
      {"ｱｲ", {"ｱｲ"}},
      {"ア", {"ｱ"}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitCellInput(c.answer), c.items) << c.answer;
}

class CellInputBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { m_tables.saved = true; }

  // Scripts one answer for the box, with nullopt standing for a cancelled box.
  bool enter(CellPosition cell, std::optional<std::string> answer) {
    m_prompts.textAnswers = {std::move(answer)};
    return enterCellsByInputBox(m_tables, m_prompts, cell);
  }
  std::vector<std::string> row(int r) const {
    std::vector<std::string> texts;
    for (int c = 0; c < m_tables.grid.cols(); ++c) texts.push_back(m_tables.grid.text(r, c));
    return texts;
  }

  ResultTables m_tables = editingTable();
  ScriptedPrompts m_prompts;
};

TEST_F(CellInputBoxTest, ItemsFillTheCellAndThoseToItsRight) {
  m_tables.grid.setCols(10);  // a wider table: columns 1 to 7 take answers
  // Three items starting at column 5 fill columns 5, 6 and 7 and leave the rest blank, after one
  // prompt.
  ASSERT_TRUE(enter({kAnswerKeyRow, 5}, "1,2,3"));
  EXPECT_EQ(row(kAnswerKeyRow), (Items{"正答入力", "", "", "", "", "1", "2", "3", "", ""}));
  EXPECT_EQ(m_prompts.askedPrompts.size(), 1u);
  EXPECT_FALSE(m_tables.saved);
}

TEST_F(CellInputBoxTest, TheNameColumnCountsAsColumnOneAndExtraItemsAreDropped) {
  // From column 0, filling starts at column 1. Only five answer columns exist, so 10 and 11 are
  // dropped.
  ASSERT_TRUE(enter({kPointsRow, 0}, "5,6,7,8,9,10,11"));
  EXPECT_EQ(row(kPointsRow), (Items{"配点入力", "5", "6", "7", "8", "9", "", ""}))
      << "rotation flag and skew are not answers";
}

TEST_F(CellInputBoxTest, JoiningRulesKeepTheirMeasurement) {
  // Every cell gets a marker so the test can see which measurements the box replaced.
  for (int col = 1; col <= 4; ++col) m_tables.reliGrid.setText(kAggregationRow, col, "x");
  ASSERT_TRUE(enter({kAggregationRow, 1}, "+,-,(,+1"));
  EXPECT_EQ(row(kAggregationRow), (Items{"集計入力", "+", "-", "(", "+1", "", "", ""}));
  EXPECT_EQ(m_tables.reliGrid.text(kAggregationRow, 1), "x");
  EXPECT_EQ(m_tables.reliGrid.text(kAggregationRow, 2), "x");
  // Plain "+" and "-" keep their measurement, while "(" and "+1" get "999" like any other entry.
  EXPECT_EQ(m_tables.reliGrid.text(kAggregationRow, 3), "999");
  EXPECT_EQ(m_tables.reliGrid.text(kAggregationRow, 4), "999");
}

TEST_F(CellInputBoxTest, ACorrectedSheetCellIsWhiteAfterRecolouring) {
  // The fixture's last row starts light red, as a doubtful reading.
  ASSERT_EQ(m_tables.grid.color(kLastRow, 1), QbColor::LightRed);
  ASSERT_TRUE(enter({kLastRow, 1}, "３"));
  EXPECT_EQ(m_tables.grid.text(kLastRow, 1), "3");
  EXPECT_EQ(m_tables.reliGrid.text(kLastRow, 1), "999");
  ASSERT_TRUE(paintColor(m_tables, Settings{}, m_prompts));
  EXPECT_EQ(m_tables.grid.color(kLastRow, 1), QbColor::BrightWhite);
  EXPECT_EQ(m_tables.grid.text(kLastRow, 1), "3");
}

TEST_F(CellInputBoxTest, AnEmptyOrCancelledAnswerChangesNothing) {
  const ResultTables before = m_tables;
  // An empty answer and a cancelled box both return false only after asking, so two prompts are
  // counted.
  EXPECT_FALSE(enter({kReadRow, 1}, ""));
  EXPECT_FALSE(enter({kReadRow, 1}, std::nullopt));
  EXPECT_EQ(m_tables.grid, before.grid);
  EXPECT_EQ(m_tables.reliGrid, before.reliGrid);
  EXPECT_TRUE(m_tables.saved);
  EXPECT_EQ(m_prompts.askedPrompts.size(), 2u);
}

TEST_F(CellInputBoxTest, AnUnreadableSheetIsNotOffered) {
  const ResultTables before = m_tables;
  // An unreadable sheet is refused before the box opens: nothing is asked, and the result panel's
  // status gets a message instead.
  EXPECT_FALSE(enter({kUnreadableRow, 2}, "1"));
  EXPECT_TRUE(m_prompts.askedPrompts.empty());
  EXPECT_EQ(m_prompts.resultPanelStatus, Items{"変更できません。"});
  EXPECT_EQ(m_tables.grid, before.grid);

  // An input row is not a sheet, whatever its measurement says.
  m_tables.reliGrid.setText(kAnswerKeyRow, 1, "-1");
  EXPECT_TRUE(enter({kAnswerKeyRow, 1}, "1"));
}

TEST_F(CellInputBoxTest, NothingOnTheHeaderOrOutsideTheTable) {
  EXPECT_FALSE(enter({kHeaderRow, 1}, "1"));
  EXPECT_FALSE(enter({kLastRow + 1, 1}, "1"));
  EXPECT_TRUE(m_prompts.askedPrompts.empty());
}

}  // namespace
}  // namespace omr::reader
