// The answer ovals and image areas the result panel reads from the layout file(s), and the
// empty table a run starts from.

#include <gtest/gtest.h>

#include "omr/testing/TempDir.h"
#include "omr/reader/LayoutDefinitions.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

// Mark records are kept in file order, so MARK1 comes first; MARK2 with four values, MARK3 with x
// and MARK4 with six values each become a zero record, and MARKER is not counted, leaving five
// records. IMAGEAREA1 with three values keeps its number but no corners.
const char* const kFront =
    "[MARK]\r\nOVALMARK_WIDTH=36\r\nMARK1=0,1,200,300,2\r\nMARK0=0,0,100,300,2\r\n"
    "MARK2=1,0,100,400\r\nMARK3=1,1,x,400,0\r\nMARK4=1,2,300,400,0,9\r\nMARKER=5,5,5,5,5\r\n"
    "[IMAGEAREA]\r\nIMAGEAREA0=10,20,110,20,110,70,10,70\r\nIMAGEAREA1=1,2,3\r\n";
// Back records name questions 0 and 2, and the back's single image area is number 0.
const char* const kBack =
    "[MARK]\r\nMARK0=0,0,50,60,1\r\nMARK1=2,3,70,80,1\r\n"
    "[IMAGEAREA]\r\nIMAGEAREA0=5,6,7,8,9,10,11,12\r\n";

TEST(LayoutDefinitions, FrontEntriesInFileOrderMalformedOnesZero) {
  const omr::testing::TempDir dir;
  const auto definitions = readLayoutDefinitions({dir.write("front.ini", kFront), {}});
  const std::vector<MarkDefinition> marks{
      {0, 1, 200, 300, 2}, {0, 0, 100, 300, 2}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
  EXPECT_EQ(definitions.marks, marks);
  const std::vector<ImageAreaDefinition> areas{{0, {10, 20, 110, 20, 110, 70, 10, 70}}, {1, {}}};
  EXPECT_EQ(definitions.imageAreas, areas);
}

// Back question numbers are shifted past the front's last question, and the back's area follows
// the front's two, becoming number 2; with the front file missing nothing is shifted.
TEST(LayoutDefinitions, BackNumbersFollowTheFront) {
  const omr::testing::TempDir dir;
  const auto definitions =
      readLayoutDefinitions({dir.write("front.ini", kFront), dir.write("back.ini", kBack)});
  ASSERT_EQ(definitions.marks.size(), 7u);
  // The front's last record is a zero record: the back starts at question 1.
  EXPECT_EQ(definitions.marks[5], (MarkDefinition{1, 0, 50, 60, 1}));
  EXPECT_EQ(definitions.marks[6], (MarkDefinition{3, 3, 70, 80, 1}));
  ASSERT_EQ(definitions.imageAreas.size(), 3u);
  EXPECT_EQ(definitions.imageAreas[2].number, 2);
  EXPECT_EQ(definitions.imageAreas[2].corners[7], 12);

  const auto backOnly = readLayoutDefinitions({dir / "missing.ini", dir.write("b.ini", kBack)});
  EXPECT_EQ(backOnly.marks[1], (MarkDefinition{2, 3, 70, 80, 1})) << "no front records: no shift";
}

// A file that does not exist contributes no records of either kind.
TEST(LayoutDefinitions, AMissingFileHasNone) {
  const omr::testing::TempDir dir;
  const auto definitions = readLayoutDefinitions({dir / "missing.ini", dir / "missing2.ini"});
  EXPECT_TRUE(definitions.marks.empty());
  EXPECT_TRUE(definitions.imageAreas.empty());
}

// initMarks cuts both grids to the four input rows whatever their size before, labels rows 1 to 3,
// blanks every reliGrid cell, clears the result panel status with one empty message, and loads the
// front file's five marks and two image areas.
TEST(ResultTables, InitMarksGivesTheLabelledInputRowsAndReadsTheLayout) {
  const omr::testing::TempDir dir;
  ResultTables tables;
  tables.grid = TextGrid(9, 12);
  tables.grid.setText(5, 5, "old");
  tables.grid.setColor(5, 5, QbColor::Grey);
  tables.reliGrid = TextGrid(9, 20);
  testing::ScriptedPrompts prompts;
  initMarks(tables, prompts, {dir.write("front.ini", kFront), {}});

  ASSERT_EQ(tables.grid.rows(), 4);
  EXPECT_EQ(tables.grid.text(1, 0), "正答入力");
  EXPECT_EQ(tables.grid.text(2, 0), "配点入力");
  EXPECT_EQ(tables.grid.text(3, 0), "集計入力");
  EXPECT_EQ(tables.grid.text(0, 0), "");
  EXPECT_EQ(tables.reliGrid.rows(), 4);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < tables.reliGrid.cols(); ++c) EXPECT_EQ(tables.reliGrid.text(r, c), "");
  }
  EXPECT_EQ(tables.caption, "結果表示");
  EXPECT_EQ(prompts.resultPanelStatus, std::vector<std::string>{""});
  EXPECT_EQ(tables.markDefinitions.size(), 5u);
  EXPECT_EQ(tables.imageAreaDefinitions.size(), 2u);
}

// reuseMarks keeps the first four rows with their texts and the column count, dropping only the
// sheet rows, so input typed before a re-run survives.
TEST(ResultTables, ReuseMarksKeepsTheInputRows) {
  ResultTables tables;
  tables.grid = TextGrid(7, 5);
  tables.reliGrid = TextGrid(7, 9);
  tables.grid.setText(1, 2, "3");
  tables.grid.setText(3, 4, "(");
  reuseMarks(tables);
  EXPECT_EQ(tables.grid.rows(), 4);
  EXPECT_EQ(tables.reliGrid.rows(), 4);
  EXPECT_EQ(tables.grid.cols(), 5);
  EXPECT_EQ(tables.grid.text(1, 2), "3");
  EXPECT_EQ(tables.grid.text(3, 4), "(");
}

}  // namespace
}  // namespace omr::reader
