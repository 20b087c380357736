// Colour scoring: the colours of plain questions and groups, and its two messages.

#include <gtest/gtest.h>

#include <optional>

#include "DrawnTable.h"
#include "omr/reader/ColorScore.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

using testing::drawnTable;
constexpr std::optional<QbColor> kUnpainted;
constexpr QbColor kKept = QbColor::Grey;  // painted before, to see which cells keep their colour

// Columns: 1 alternatives, 2 multi answer, 3 no key, 4-5 "(" group with full mark 3 (points
// empty: 1 each), 6-7 "{" group without full mark, 8 "+" with a key, 9 digital with a key,
// 10-11 a "(" group never closed.
ResultTables scoredTable() {
  ResultTables tables = drawnTable({
      {"", "1", "*2", "3", "4", "5", "6", "7", "8", "デ1", "10", "11"},
      {"正答入力", "2 3", "1 3", "", "A", "B", "A", "B", "1", "5", "C", "D"},
      {"配点入力", "", "", "", "", "", "", "", "", "", "", ""},
      {"集計入力", "", "", "", "(", "3)", "{", "}", "+", "", "(", ""},
      {"s1.jpg", "3", "3 1", "x", "A", "B", "A", "B", "1", "5", "C", "D"},
      {"s2.jpg", "-1", "1 3 4", "-1", "A", "X", "A", "B", "-1", "-1", "C", "D"},
      {"s3.jpg", "2 3", "", "", "X", "X", "B", "A", "", "", "", ""},
  });
  for (int row = 4; row <= 6; ++row) {
    for (int col : {4, 6, 7, 10, 11}) tables.grid.setColor(row, col, kKept);
  }
  return tables;
}

TEST(ColorScore, PaintsPlainQuestionsAndGroups) {
  ResultTables tables = scoredTable();
  testing::ScriptedPrompts prompts;
  ASSERT_TRUE(cmdColorScore(tables, prompts));

  using C = QbColor;
  const std::vector<std::vector<std::optional<QbColor>>> expected{
      // 1             2                3               4      5                6      7
      // 8               9               10     11
      {C::Yellow, C::Yellow, C::BrightWhite, kKept, C::Yellow, kKept, kKept, C::BrightWhite,
       C::BrightWhite, kKept, kKept},
      {C::LightRed, C::LightMagenta, C::BrightWhite, kKept, C::Brown, kKept, kKept, C::BrightWhite,
       C::BrightWhite, kKept, kKept},
      {C::LightMagenta, C::LightMagenta, C::BrightWhite, kKept, C::LightMagenta, kKept, kKept,
       C::BrightWhite, C::BrightWhite, kKept, kKept},
  };
  for (int row = 4; row <= 6; ++row) {
    for (int col = 1; col <= 11; ++col) {
      EXPECT_EQ(tables.grid.color(row, col),
                expected[static_cast<std::size_t>(row - 4)][static_cast<std::size_t>(col - 1)])
          << "row " << row << ", column " << col;
    }
  }
  EXPECT_EQ(tables.grid.color(4, 0), kUnpainted) << "the name column is not a question";
  EXPECT_EQ(tables.grid.color(4, 12), kUnpainted) << "nor the rotation column";

  // The group without a full mark is reported once per sheet row.
  ASSERT_EQ(prompts.messages.size(), 3u);
  for (const auto& message : prompts.messages) {
    EXPECT_EQ(message.text, "満点となる点数を記入してください。");
    EXPECT_EQ(message.icon, MessageIcon::Warning);
  }
}

TEST(ColorScore, GroupColoursFollowTheScore) {
  // An order-free group of three, points 1, 2 and 4, full mark 10.
  struct Case {
    std::vector<std::string> readings;
    QbColor color;
  };
  const Case cases[] = {
      {{"C", "A", "B"}, QbColor::Yellow},         // every key found: the full mark, not 7
      {{"A", "A", "C"}, QbColor::Brown},          // 1 + 4
      {{"X", "Y", "-1"}, QbColor::LightMagenta},  // 0
  };
  for (const Case& c : cases) {
    ResultTables tables = drawnTable({
        {"", "1", "2", "3"},
        {"正答入力", "A", "B", "C"},
        {"配点入力", "1", "2", "4"},
        {"集計入力", "{", "", "10}"},
        {"s.jpg", c.readings[0], c.readings[1], c.readings[2]},
    });
    testing::ScriptedPrompts prompts;
    ASSERT_TRUE(cmdColorScore(tables, prompts));
    EXPECT_EQ(tables.grid.color(4, 3), c.color) << c.readings[0] << c.readings[1];
    EXPECT_EQ(tables.grid.color(4, 1), kUnpainted);
    EXPECT_TRUE(prompts.messages.empty());
  }
}

TEST(ColorScore, WithoutAnAnswerKeyNothingIsPainted) {
  // Keys only where scoring never looks: a joining column and a digital column.
  ResultTables tables = drawnTable({
      {"", "1", "2", "デ1"},
      {"正答入力", "", "1", "5"},
      {"配点入力"},
      {"集計入力", "", "+", ""},
      {"s.jpg", "1", "1", "5"},
  });
  testing::ScriptedPrompts prompts;
  EXPECT_FALSE(cmdColorScore(tables, prompts));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text,
            "正答が入力されていません。正答入力行の任意列をクリックして正答を入力してください。");
  EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
  for (int col = 0; col < tables.grid.cols(); ++col)
    EXPECT_EQ(tables.grid.color(4, col), kUnpainted) << col;
}

}  // namespace
}  // namespace omr::reader
