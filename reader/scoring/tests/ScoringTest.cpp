// The scoring rules: scored columns, correctness, groups and their scores, digit-only texts.

#include <gtest/gtest.h>

#include "DrawnTable.h"
#include "omr/reader/Scoring.h"
#include "omr/reader/ScoringGroups.h"

namespace omr::reader {
namespace {

using testing::drawnTable;

struct CorrectCase {
  const char* header;
  const char* given;
  const char* accepted;
  bool correct;
};

TEST(Scoring, IsCorrectComparesAlternativesOrLabelSets) {
  const CorrectCase cases[] = {
      // Single answer: the given text must be one of the accepted alternatives, exactly.
      {"1", "3", "2 3", true},
      {"1", "3", "  2   3 ", true},
      {"1", "2 3", "3", false},  // a group's key "2 3" against the reading "3"
      {"1", "3", "2 3 ", true},
      {"1", " 3", "3", false},  // the given text is not trimmed
      {"1", "a", "A", false},
      {"1", "ｱ", "ｱ ｲ", true},
      {"1", "3", "2　3", false},  // a full-width blank separates nothing
      {"1", "", "", false},
      {"1", "", "  ", false},
      {"1", "-1", "-1", true},  // "-1" is judged by the callers, not here
      // Multi answer (header "*"): same number of labels, order free.
      {"*1", "3 1", "1 3", true},
      {"*1", " 3  1 ", "1   3", true},
      {"*1", "1 3 4", "1 3", false},
      {"*1", "1", "1 3", false},
      {"*1", "1 4", "1 3", false},
      {"*1", "", "", true},
      {"*1", "", "1", false},
      {"*1", "A", "a", false},
  };
  for (const CorrectCase& c : cases) {
    const ResultTables tables = drawnTable({{"", c.header}});
    EXPECT_EQ(isCorrect(c.given, c.accepted, tables.grid, 1), c.correct)
        << c.header << ": '" << c.given << "' against '" << c.accepted << "'";
  }
}

TEST(Scoring, ScoredColumnsHaveAKeyAndNoJoiningRule) {
  const ResultTables tables = drawnTable({
      {"", "1", "2", "3", "4", "5", "6", "デ1", "*8", "9"},
      {"正答入力", "2", "2", "2", "", "2", "2", "5", "1 2", " "},
      {"配点入力"},
      {"集計入力", "", "+", "-", "", "+1", "(", "", "", ""},
  });
  const bool expected[] = {false, true, false, false, false, true, true, false, true, true};
  for (int col = 0; col < 10; ++col)
    EXPECT_EQ(isScoredColumn(tables.grid, col), expected[col]) << "column " << col;
  EXPECT_FALSE(isScoredColumn(tables.grid, 40)) << "outside the table";
}

TEST(Scoring, NumOnlyKeepsTheDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"12点", "12"}, {"a1b2c3", "123"}, {"点", ""}, {"", ""}, {"-0.5", "05"}, {"００７", ""},
  };
  for (const auto& [text, digits] : cases) EXPECT_EQ(NumOnly(text), digits) << text;
}

TEST(Scoring, CollectGroupReadsKeysReadingsAndWholePoints) {
  const ResultTables tables = drawnTable({
      {"", "1", "2", "3", "4", "5"},
      {"正答入力", "A", "B", "C", "D", "E"},
      {"配点入力", "", "3", "2.7", "abc", "4点"},
      {"集計入力"},
      {"s.jpg", "A", "-1", "", "D", "x"},
  });
  const GroupCells group = collectGroup(tables.grid, 1, 5, 4);
  EXPECT_EQ(group.keys, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(group.readings, (std::vector<std::string>{"A", "-1", "", "D", "x"}));
  EXPECT_EQ(group.points, (std::vector<int>{1, 3, 2, 0, 4}));
}

struct GroupScoreCase {
  const char* what;
  std::vector<std::string> keys;
  std::vector<std::string> readings;
  std::vector<int> points;
  long long fullMark;
  long long ordered;    // PartScoreOrder
  long long orderFree;  // PartScoreCombo
};

TEST(Scoring, GroupScoresInOrderAndOrderFree) {
  const GroupScoreCase cases[] = {
      {"all in place", {"A", "B"}, {"A", "B"}, {2, 3}, 10, 10, 10},
      {"swapped", {"A", "B"}, {"B", "A"}, {2, 3}, 10, 0, 10},
      {"one reading twice", {"A", "B"}, {"A", "A"}, {2, 3}, 10, 2, 2},
      {"equal keys share a reading", {"A", "A"}, {"A", "B"}, {2, 3}, 10, 2, 10},
      {"nothing right", {"A", "B"}, {"C", "-1"}, {2, 3}, 10, 0, 0},
      {"full mark below the sum", {"A", "B"}, {"A", "B"}, {4, 4}, 5, 5, 5},
      {"sum above the full mark", {"A", "B", "C"}, {"A", "B", "X"}, {4, 4, 4}, 5, 8, 8},
      {"key alternatives do not apply", {"2 3"}, {"3"}, {1}, 7, 0, 0},
      {"the key may be one item of the reading", {"3"}, {"2 3"}, {1}, 7, 7, 7},
      {"an empty group", {}, {}, {}, 4, 4, 4},
  };
  const ResultTables tables = drawnTable({{"", "1", "2", "3"}});
  for (const GroupScoreCase& c : cases) {
    const GroupCells group{c.keys, c.readings, c.points};
    EXPECT_EQ(PartScoreOrder(tables.grid, group, c.fullMark, 1), c.ordered) << c.what;
    EXPECT_EQ(PartScoreCombo(tables.grid, group, c.fullMark, 1), c.orderFree) << c.what;
  }
}

TEST(Scoring, GroupsJudgeMultiAnswerPositionsByTheirOwnColumn) {
  // Column 2 is a multi-answer question, column 1 is not.
  const ResultTables tables = drawnTable({{"", "1", "*2"}});
  const GroupCells inOrder{{"1", "1 3"}, {"1", "3 1"}, {1, 1}};
  EXPECT_EQ(PartScoreOrder(tables.grid, inOrder, 5, 1), 5);
  EXPECT_EQ(PartScoreOrder(tables.grid, inOrder, 5, 2), 1)
      << "shifted one column right, \"1 3\" is judged as a single answer and fails";

  // Order free: the multi-answer key finds its labels in the reading of the other column.
  const GroupCells crossed{{"7", "1 3"}, {"3 1", "7"}, {2, 3}};
  EXPECT_EQ(PartScoreCombo(tables.grid, crossed, 9, 1), 9);
}

// The walk over a row of rules, one text per column: "." plain, "|" inside a group, or the
// group closed there as "(first-last:full)" or "{first-last:full}", "-" for no full mark.
std::vector<std::string> walked(const std::vector<std::string>& rules) {
  std::vector<std::string> steps;
  GroupWalk walk;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const int col = static_cast<int>(i) + 1;
    const GroupStep step = walk.step(rules[i], col);
    if (!step.closed) {
      steps.emplace_back(step.inGroup ? "|" : ".");
      continue;
    }
    const ClosedGroup& g = *step.closed;
    const bool ordered = g.kind == GroupKind::Ordered;
    steps.push_back(std::string(ordered ? "(" : "{") + std::to_string(g.firstCol) + "-" +
                    std::to_string(g.lastCol) + ":" +
                    (g.fullMark ? std::to_string(*g.fullMark) : "-") + (ordered ? ")" : "}"));
  }
  return steps;
}

TEST(Scoring, GroupWalkOpensAndClosesByTheRules) {
  using Steps = std::vector<std::string>;
  const std::pair<Steps, Steps> cases[] = {
      {{"", "(", "", "5)", ""}, {".", "|", "|", "(2-4:5)", "."}},
      {{"(", "", "5"}, {"|", "|", "(1-3:5)"}},
      {{"(", " 3 ) "}, {"|", "(1-2:3)"}},
      {{"(", ")"}, {"|", "(1-2:-)"}},
      {{"(", " ) "}, {"|", "(1-2:-)"}},
      {{"{", "", "}4"}, {"|", "|", "{1-3:4}"}},
      {{"{", "2"}, {"|", "{1-2:2}"}},
      {{"{", ")"}, {"|", "|"}},  // ")" closes only "("
      {{"(", "}"}, {"|", "|"}},
      // A bare number closes only the "(" group when both are open.
      {{"(", "{", "5", "}3"}, {"|", "|", "(1-3:5)", "{2-4:3}"}},
      {{"{", "(", "", "2", "6"}, {"|", "|", "|", "(2-4:2)", "{1-5:6}"}},
      // Opening again moves the start; "(" wins over anything else in the cell.
      {{"(", "", "(", "2)"}, {"|", "|", "|", "(3-4:2)"}},
      {{"()", "", "3"}, {"|", "|", "(1-3:3)"}},
      {{"({", "4", "5"}, {"|", "(1-2:4)", "."}},
      // Closing rules with no group open are plain; a group never closed stays open.
      {{"5", ")", "}", "+"}, {".", ".", ".", "."}},
      {{"(", "", "+", "-"}, {"|", "|", "|", "|"}},
      {{"{", "+", "x}"}, {"|", "|", "{1-3:0}"}},
  };
  for (const auto& [rules, steps] : cases) {
    std::string shown;
    for (const std::string& rule : rules) shown += "[" + rule + "]";
    EXPECT_EQ(walked(rules), steps) << shown;
  }
}

TEST(Scoring, GroupOutcomeComparesWithTheFullMark) {
  EXPECT_EQ(groupOutcome(5, 5), GroupOutcome::Full);
  EXPECT_EQ(groupOutcome(0, 0), GroupOutcome::Full);
  EXPECT_EQ(groupOutcome(3, 5), GroupOutcome::Partial);
  EXPECT_EQ(groupOutcome(8, 5), GroupOutcome::Partial);
  EXPECT_EQ(groupOutcome(0, 5), GroupOutcome::None);
  EXPECT_EQ(groupOutcome(-2, 5), GroupOutcome::None);
}

}  // namespace
}  // namespace omr::reader
