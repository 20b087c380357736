// The summary omrex-cli prints after reading: every cell the table colours for a look, every
// single-answer question with two or more marks whatever the grey-cell setting says, and every
// sheet read as a scaled or distorted print.

#include <gtest/gtest.h>

#include "cli/ReadSummary.h"
#include "omr/reader/ReadFindings.h"
#include "omr/reader/SheetRows.h"
#include "omr/reader/Thresholds.h"
#include "testing/CommaLists.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

using testing::repeated;

std::string blankSheet(const std::string& sheet) {
  return "sheet " + sheet +
         ": no single-answer question marked: the other side, an upside-down scan of a sheet whose marks look the "
         "same both ways up, or the wrong layout\n";
}

// Sheet 1: question 2 has two marks, 3 no mark, 4 a faint mark; sheet 2 is a distorted print;
// sheet 3 could not be read.
ResultTables readTables(const Settings& settings) {
  ResultTables tables;
  testing::ScriptedPrompts prompts;
  initMarks(tables, prompts, {});
  placeSheetResult(tables, settings, 1, {"a.jpg", "1,2,-1,3", "5.0,5.0,0.0,2.5", "1,2,0,1", 0, 3, "0,0,0,0"});
  placeSheetResult(tables, settings, 2, {"b.jpg", "1,2,3,4", "5.0,5.0,5.0,5.0", "1,1,1,1", 0, 60, "0,0,0,0", true});
  placeErrorRow(tables, 3, "c.jpg");
  EXPECT_TRUE(finishFilling(tables, settings, prompts));
  return tables;
}

TEST(ReadSummary, NamesDoubtfulCellsDoubleMarksAndDistortedPrints) {
  const std::string distorted = "sheet 2 (b.jpg): scaled or distorted print, read with the three-mark mapping\n";
  EXPECT_EQ(cli::readSummary(readTables(Settings{})),
            "3 sheets read, 1 unreadable, 2 doubtful cells (1 without a clear mark, 1 faint, 0 with several marks)\n"
            "  doubtful cells (sheet/question): 1/3 1/4\n"
            "1 single-answer cells with two or more marks\n"
            "  two or more marks (sheet/question): 1/2\n" +
                distorted);

  Settings greyForSeveralMarks;
  greyForSeveralMarks.setText("chkMultiMarked", "1");
  EXPECT_EQ(cli::readSummary(readTables(greyForSeveralMarks)),
            "3 sheets read, 1 unreadable, 3 doubtful cells (1 without a clear mark, 1 faint, 1 with several marks)\n"
            "  doubtful cells (sheet/question): 1/2 1/3 1/4\n"
            "1 single-answer cells with two or more marks\n"
            "  two or more marks (sheet/question): 1/2\n" +
                distorted);
}

TEST(ReadSummary, ListsTwentyPlacesAndCountsTheRest) {
  ResultTables tables;
  testing::ScriptedPrompts prompts;
  initMarks(tables, prompts, {});
  placeSheetResult(tables, Settings{}, 1,
                   {"a.jpg", repeated("-1", 25), repeated("0.0", 25), repeated("0", 25), 0, 1, repeated("0", 25)});
  ASSERT_TRUE(finishFilling(tables, Settings{}, prompts));
  std::string places;
  for (int q = 1; q <= 20; ++q) places += " 1/" + std::to_string(q);
  EXPECT_EQ(cli::readSummary(tables),
            "1 sheets read, 0 unreadable, 25 doubtful cells (25 without a clear mark, 0 faint, 0 with several marks)\n"
            "  doubtful cells (sheet/question):" +
                places + " and 5 more\n0 single-answer cells with two or more marks\n" + blankSheet("1 (a.jpg)"));
}

// Not a mark on the sheet: named, unless it was read turned, or has multi-answer questions only.
TEST(ReadSummary, NamesSheetsThatReadEntirelyBlank) {
  ResultTables tables;
  testing::ScriptedPrompts prompts;
  initMarks(tables, prompts, {});
  placeSheetResult(tables, Settings{}, 1, {"up.jpg", "-1,-1", "0.0,0.0", "0,0", 0, 1, "0,0"});
  placeSheetResult(tables, Settings{}, 2, {"turned.jpg", "-1,-1", "0.0,0.0", "0,0", 1, 1, "0,0"});
  placeSheetResult(tables, Settings{}, 3, {"one.jpg", "-1,2", "0.0,5.0", "0,1", 0, 1, "0,0"});
  placeErrorRow(tables, 4, "gone.jpg");
  ASSERT_TRUE(finishFilling(tables, Settings{}, prompts));
  const std::string summary = cli::readSummary(tables);
  EXPECT_NE(summary.find(blankSheet("1 (up.jpg)")), std::string::npos) << summary;
  EXPECT_EQ(summary.find("turned.jpg"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("one.jpg"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("gone.jpg"), std::string::npos) << summary;
  EXPECT_EQ(countReadFindings(tables).blankSheets, 1);
}

}  // namespace
}  // namespace omr::reader
