/*
 * Checks how layout text becomes a Layout: an empty or missing file gives the defaults, scalar
 * keys are read and oval sizes halved, MARK entries are gathered up to the first missing number
 * whatever their order, image areas and multi-answer lists are read, and out-of-range question or
 * choice numbers are dropped. [SYSTEM] keys count only when [MARK] has entries. Most inputs go
 * through crlf so the parser sees the line ends the editor writes.
 */
#include "Layout.h"

#include <gtest/gtest.h>

namespace omr::engine {
namespace {

// Layout text with CR LF line ends, as the layout editor writes it.
std::string crlf(std::string text) {
  // Puts a '\r' before each '\n', so "A=1\nB=2\n" becomes "A=1\r\nB=2\r\n".
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(Layout, EmptyFileTakesEveryDefault) {
  const Layout layout = parseLayout("");
  EXPECT_EQ(layout.zeroMarkRadius, 14);
  EXPECT_EQ(layout.zeroMarks[0], (Point{272, 3257}));
  EXPECT_EQ(layout.zeroMarks[1], (Point{2334, 3245}));
  EXPECT_EQ(layout.zeroMarks[2], (Point{-1, -1}));
  EXPECT_EQ(layout.zeroMarkColorMin, 150);
  EXPECT_DOUBLE_EQ(layout.zeroMarkRate, 0.5);
  EXPECT_EQ(layout.ovalHalfWidth, 18);
  EXPECT_EQ(layout.ovalHalfHeight, 33);
  EXPECT_EQ(layout.ovalColorMin, 120);
  EXPECT_EQ(layout.ovalColorMax, 200);
  EXPECT_DOUBLE_EQ(layout.nomarkMin, 2.0);
  EXPECT_EQ(layout.nomarkMinDots, 10);
  EXPECT_DOUBLE_EQ(layout.multiMarkedMultiply, 2.0);
  EXPECT_EQ(layout.questionCount, 0);
  EXPECT_FALSE(layout.systemRead);
  EXPECT_EQ(layout.dpiX, -1);
  // A path that cannot be opened yields a layout with no questions and does not throw.
  EXPECT_EQ(loadLayout("/nonexistent/layout.ini").questionCount, 0);
}

TEST(Layout, ReadsScalarsAndHalvesTheOvalSize) {
  const Layout layout = parseLayout(crlf(
      "[ZEROMARK]\nZEROMARK_RADIUS=20\nZEROMARK1_X=100\nZEROMARK1_Y=200\nZEROMARK3_X=50\n"
      "ZEROMARK_RATE=0.75\n[MARK]\nOVALMARK_WIDTH=37\nOVALMARK_HEIGHT=61\n"
      "OVALMARK_NOMARK_MIN=1.5\nMULTI_MARKED_MULTIPLY=3\n[SYSTEM]\nDPI_X=300\nDPI_Y=\n"));
  EXPECT_EQ(layout.zeroMarkRadius, 20);
  EXPECT_EQ(layout.zeroMarks[0], (Point{100, 200}));
  // Only ZEROMARK3_X is given, so mark 3 keeps the default -1 for y.
  EXPECT_EQ(layout.zeroMarks[2], (Point{50, -1}));
  EXPECT_DOUBLE_EQ(layout.zeroMarkRate, 0.75);
  // The file gives full widths and heights, and the halves use integer division: 37 / 2 = 18 and
  // 61 / 2 = 30.
  EXPECT_EQ(layout.ovalHalfWidth, 18);
  EXPECT_EQ(layout.ovalHalfHeight, 30);
  EXPECT_DOUBLE_EQ(layout.nomarkMin, 1.5);
  EXPECT_DOUBLE_EQ(layout.multiMarkedMultiply, 3.0);
  // [MARK] has entries (the scalars), so [SYSTEM] is read; an empty DPI_Y takes the default.
  EXPECT_TRUE(layout.systemRead);
  EXPECT_EQ(layout.dpiX, 300);
  EXPECT_EQ(layout.dpiY, -1);
}

TEST(Layout, EnumeratesMarkEntriesUpToTheFirstGapInAnyOrder) {
  const Layout layout = parseLayout(crlf(
      "[MARK]\nMARK2=1,0,300,400,2\nMARK0=0,0,100,200,3\nMARK1=0,2,120,200\n"
      "MARK4=5,5,1,1,1\n"));
  // MARK3 is missing, so MARK4 is never seen.
  EXPECT_EQ(layout.questionCount, 2);
  // An entry reads question, choice, x, y and an optional kind. The choice count is the highest
  // choice index plus one: MARK1 uses choice 2, so 3.
  EXPECT_EQ(layout.choiceCount, 3);
  EXPECT_EQ(layout.oval(0, 0), (Point{100, 200}));
  EXPECT_EQ(layout.oval(0, 2), (Point{120, 200}));
  // A choice with no entry keeps (-1, -1), and validChoiceCount skips it.
  EXPECT_EQ(layout.oval(0, 1), (Point{-1, -1}));
  // Choices 0 and 2 exist but not 1: one valid choice.
  EXPECT_EQ(layout.validChoiceCount(0), 1);
  EXPECT_EQ(layout.validChoiceCount(1), 1);
  // The last entry of question 0 had four numbers: kind 0.
  EXPECT_EQ(layout.kinds, (std::vector<int>{0, 2}));
}

TEST(Layout, ImageAreasAndMultiAnswerQuestions) {
  const Layout layout = parseLayout(crlf(
      "[IMAGEAREA]\nIMAGEAREA1=5,6,7,8,9,10,11,12\nIMAGEAREA0=1,2,3,4,5,6,7,8\n"
      "[MULTI]\nQUESTIONS=3,7\n"));
  ASSERT_EQ(layout.imageAreas.size(), 2u);
  EXPECT_EQ(layout.imageAreas[0].corners[3], (Point{7, 8}));
  EXPECT_EQ(layout.imageAreas[1].corners[0], (Point{5, 6}));
  EXPECT_EQ(layout.multiQuestionsText, "3,7");
  EXPECT_EQ(layout.multiQuestions, (std::vector<int>{3, 7}));
}

TEST(Layout, AbsurdQuestionAndChoiceNumbersAreIgnored) {
  const Layout layout = parseLayout(crlf(
      "[MARK]\nMARK0=0,0,10,10,0\nMARK1=2000000000,0,1,1,0\nMARK2=0,99999,1,1,0\n"
      "MARK3=-1,0,1,1,0\nMARK4=0,-5,1,1,0\nMARK5=1,1,30,30,0\n"));
  // The entries with question 2000000000 or -1, or choice 99999 or -5, are skipped without ending
  // the list. MARK5 is still read, giving question 1, choice 1 and counts of 2.
  EXPECT_EQ(layout.questionCount, 2);
  EXPECT_EQ(layout.choiceCount, 2);
  EXPECT_EQ(layout.oval(1, 1), (Point{30, 30}));
}

TEST(Layout, SystemKeysNeedMarkEntries) {
  const Layout without = parseLayout("[SYSTEM]\nDPI_X=300\nDEBUG=/tmp/x.jpg\n");
  EXPECT_FALSE(without.systemRead);
  // With no [MARK] entries, DPI_X is ignored and dpiX keeps -1.
  EXPECT_EQ(without.dpiX, -1);
  const Layout with = parseLayout("[MARK]\nMARK0=0,0,1,1\n[SYSTEM]\nDPI_X=300\nDEBUG=/tmp/x.jpg\n");
  EXPECT_TRUE(with.systemRead);
  EXPECT_EQ(with.debugFileName, "/tmp/x.jpg");
}

}  // namespace
}  // namespace omr::engine
