// Taking the first sheet as the answer key or the points.

#include <gtest/gtest.h>

#include "omr/reader/FirstSheet.h"
#include "omr/reader/SheetRows.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

// The key sheet fills row 4 and s2 row 5; digital column 4 holds key 5 in row 1 and scores 3 and
// 2. The save copies are taken after the last edit so both copies can be checked, and the set-up
// messages are cleared so each test counts only its own.
class FirstSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initMarks(m_tables, m_prompts, {});
    placeSheetResult(m_tables, Settings{}, 1,
                     {"key.jpg", "2,-1,3", "9.0,0.0,8.0", "1,0,1", 0, -1, "0,0,2"});
    placeMultiAnswers(m_tables, 1, {"1"}, {"0,0,0"});
    placeSheetResult(m_tables, Settings{}, 2,
                     {"s2.jpg", "1,1,1", "7.0,7.0,7.0", "1,1,1", 0, -1, "0,0,2"});
    m_tables.grid.insertColumn(4, 500);
    m_tables.grid.setText(0, 4, "デ1");
    m_tables.grid.setText(4, 4, "3");
    m_tables.grid.setText(5, 4, "2");
    m_tables.grid.setText(1, 4, "5");
    m_tables.saveGrid = m_tables.grid;
    m_tables.saveReliGrid = m_tables.reliGrid;
    m_prompts.messages.clear();
  }

  // The rebuild callback only counts its calls.
  bool take(FirstSheetRole role, bool twoSided = false) {
    return takeFirstSheetAs(role, m_tables, m_prompts, m_files, twoSided, [this] { ++m_rebuilds; });
  }

  testing::ScriptedPrompts m_prompts;
  ResultTables m_tables;
  std::vector<std::string> m_files{"/s/key.jpg", "/s/s2.jpg", "/s/s3.jpg"};
  int m_rebuilds = 0;
};

// Row 4 becomes row 1 in grid, reliGrid and both save copies, and each of them loses a row; answer
// 3 of the kind 2 question shows as C, and the multi-answer question's reliability cell carries
// the dot list 0,0,0. The first file is dropped and the rebuild runs once.
TEST_F(FirstSheetTest, AnswerKeyTakesTheRowFromAllFourTables) {
  ASSERT_TRUE(take(FirstSheetRole::AnswerKey));
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  EXPECT_EQ(m_prompts.messages[0].text,
            "1行目のｽｷｬﾝ画像を正答入力画像と見なし、1行目から削除します。よろしいですか？");
  EXPECT_EQ(m_prompts.messages[0].icon, MessageIcon::Warning);
  for (const TextGrid* table : {&m_tables.grid, &m_tables.saveGrid}) {
    EXPECT_EQ(table->text(1, 1), "2");
    EXPECT_EQ(table->text(1, 2), "-1");
    EXPECT_EQ(table->text(1, 3), "C");
    EXPECT_EQ(table->text(1, 4), "5") << "the digital column keeps its key";
    EXPECT_EQ(table->text(1, 0), "正答入力");
    EXPECT_EQ(table->rows(), 5);
    EXPECT_EQ(table->text(4, 0), "s2.jpg");
    EXPECT_EQ(table->text(4, 4), "2") << "digital scores stay with their sheets";
  }
  for (const TextGrid* table : {&m_tables.reliGrid, &m_tables.saveReliGrid}) {
    EXPECT_EQ(table->text(1, 1), "9.0");
    EXPECT_EQ(table->text(1, 2), "0,0,0");
    EXPECT_EQ(table->rows(), 5);
    EXPECT_EQ(table->text(4, 1), "7.0");
  }
  EXPECT_EQ(m_files, (std::vector<std::string>{"/s/s2.jpg", "/s/s3.jpg"}));
  EXPECT_EQ(m_rebuilds, 1);
}

// Points go to row 2; the letter C is not a number, so an error message names column 3 while the
// value is kept, and the two-sided run drops two files.
TEST_F(FirstSheetTest, PointsThatAreNotNumbersAreReportedAndKept) {
  ASSERT_TRUE(take(FirstSheetRole::Points, true));
  ASSERT_EQ(m_prompts.messages.size(), 2u);
  EXPECT_EQ(m_prompts.messages[0].text,
            "1行目のｽｷｬﾝ画像を配点入力画像と見なし、1行目から削除します。よろしいですか？");
  EXPECT_EQ(m_prompts.messages[1].text, "配点行の3列目に数値以外の値が入力されています。");
  EXPECT_EQ(m_prompts.messages[1].icon, MessageIcon::Error);
  EXPECT_EQ(m_tables.grid.text(2, 3), "C");
  EXPECT_EQ(m_tables.grid.text(2, 1), "2");
  EXPECT_EQ(m_tables.grid.text(1, 1), "");
  EXPECT_EQ(m_files, (std::vector<std::string>{"/s/s3.jpg"}))
      << "two files per sheet when two-sided";
}

TEST_F(FirstSheetTest, NothingWithoutSheetsOrWithoutConsent) {
  m_prompts.answers = {MessageAnswer::No};
  const ResultTables before = m_tables;
  EXPECT_FALSE(take(FirstSheetRole::AnswerKey));
  EXPECT_EQ(m_tables.grid, before.grid);
  EXPECT_EQ(m_files.size(), 3u);

  // A table with only the input rows has no first sheet, so nothing is asked and no rebuild
  // happens.
  ResultTables empty;
  initMarks(empty, m_prompts, {});
  m_prompts.messages.clear();
  EXPECT_FALSE(takeFirstSheetAs(FirstSheetRole::Points, empty, m_prompts, m_files, false, {}));
  EXPECT_TRUE(m_prompts.messages.empty());
  EXPECT_EQ(m_rebuilds, 0);
}

// Dropping two files from a list of one just empties it; the second take, with an empty save copy,
// leaves only the four input rows.
TEST_F(FirstSheetTest, AShortInputListEmptiesWithoutHarm) {
  m_files = {"/s/only.jpg"};
  ASSERT_TRUE(take(FirstSheetRole::AnswerKey, true));
  EXPECT_TRUE(m_files.empty());
  m_tables.saveGrid = TextGrid();
  ASSERT_TRUE(take(FirstSheetRole::AnswerKey));
  EXPECT_EQ(m_tables.grid.rows(), 4);
}

}  // namespace
}  // namespace omr::reader
