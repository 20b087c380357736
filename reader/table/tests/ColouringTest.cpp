// Judging the table against the thresholds: no-mark cells, colours, multi-answer texts, update,
// re-reading.

#include <gtest/gtest.h>

#include "omr/reader/Colouring.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/SheetRows.h"
#include "omr/reader/Thresholds.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

// A table of sheets placed as a run places them, then kept as first read.
class TableBuilder {
 public:
  // Starts from the labelled input rows with no layout files, so the first added sheet takes row
  // 4.
  explicit TableBuilder(const Settings& settings = {}) : m_settings(settings) {
    testing::ScriptedPrompts prompts;
    initMarks(tables, prompts, {});
  }
  // The counter is raised before placing, so the first sheet is number 1; the sheet's row is
  // placed before its multi-answer dot lists, which are attached to that same sheet number.
  TableBuilder& sheet(const SheetReading& reading,
                      const std::vector<std::string>& multiQuestions = {},
                      const std::vector<std::string>& dotLists = {}) {
    ++m_sheets;
    placeSheetResult(tables, m_settings, m_sheets, reading);
    placeMultiAnswers(tables, m_sheets, multiQuestions, dotLists);
    return *this;
  }
  // Error rows share the sheet numbering, so a sheet added after one lands a row further down.
  TableBuilder& errorRow(const std::string& name) {
    placeErrorRow(tables, ++m_sheets, name);
    return *this;
  }
  // Fails the running test when finishFilling reports failure, and returns the tables by value so
  // the builder keeps its own.
  ResultTables filled(testing::ScriptedPrompts& prompts) {
    EXPECT_TRUE(finishFilling(tables, m_settings, prompts));
    return tables;
  }

  ResultTables tables;

 private:
  Settings m_settings;
  int m_sheets = 0;
};

// Differs from default settings only in the ten-as-zero and multi-marked check boxes.
Settings withChecks(bool tenAsZero, bool multiMarked) {
  Settings settings;
  settings.setChecked(kTenAsZeroSetting, tenAsZero);
  settings.setChecked(kMultiMarkedSetting, multiMarked);
  return settings;
}

struct DensityCase {
  const char* density;
  const char* markedCount;
  bool greyMultiMarked;
  QbColor color;
};

// Under default thresholds a density below 2.0 is red, from 2.0 to below 3.0 cyan and from 3.0 up
// white; with the multi-marked check a marked count of 2 turns the cell grey unless the density is
// already below 2.0, as the 1.0 case shows, and without the check a count of 3 stays white.
TEST(Colouring, SingleAnswerColoursByDensityAndMarkedCount) {
  const DensityCase cases[] = {
      {"1.9", "1", false, QbColor::LightRed},      {"2.0", "1", false, QbColor::LightCyan},
      {"2.9", "1", false, QbColor::LightCyan},     {"3.0", "1", false, QbColor::BrightWhite},
      {"999.0", "1", false, QbColor::BrightWhite}, {"", "1", false, QbColor::LightRed},
      {"4.0", "3", false, QbColor::BrightWhite},   {"2.5", "2", true, QbColor::Grey},
      {"4.0", "2", true, QbColor::Grey},           {"1.0", "2", true, QbColor::LightRed},
      {"2.5", "1", true, QbColor::LightCyan},
  };
  for (const DensityCase& c : cases) {
    const Settings settings = withChecks(true, c.greyMultiMarked);
    testing::ScriptedPrompts prompts;
    TableBuilder builder(settings);
    const ResultTables tables = builder
                                    .sheet({"a.jpg", "2,2", std::string(c.density) + ",9.0",
                                            std::string(c.markedCount) + ",1", 0, -1, "0,0"})
                                    .filled(prompts);
    EXPECT_EQ(tables.grid.color(4, 1), c.color)
        << c.density << " with " << c.markedCount << " marked";
    // Column 2 has density 9.0 and one mark, so it stays white whatever column 1 gets: each
    // question is judged on its own values.
    EXPECT_EQ(tables.grid.color(4, 2), QbColor::BrightWhite);
    // An empty measurement is not judged by the no-mark rule, only coloured.
    const bool noMark = c.color == QbColor::LightRed && *c.density != '\0';
    EXPECT_EQ(tables.grid.text(4, 1), noMark ? "-1" : "2") << c.density;
  }
}

struct DotCase {
  const char* kind;
  const char* dots;
  const char* text;
  QbColor color;
};

// Kind 2 reads the counts as letters A, B, C and so on; with the defaults 151 marks B but 150 does
// not, both lie inside the faint band and colour the cell green, while 100 and 200 leave it white.
// A list of one count reads -1, kind 9 gives no text, kind 0 labels its tenth count 0 under the
// ten-as-zero check, and a 27th count gives no text.
TEST(Colouring, MultiAnswerTextsComeFromTheDotCounts) {
  const DotCase cases[] = {
      {"2", "10,200,30", "B", QbColor::BrightWhite},
      {"2", "10,151,30", "B", QbColor::LightGreen},
      {"2", "10,150,30", "", QbColor::LightGreen},
      {"2", "100,200,0", "B", QbColor::BrightWhite},
      {"2", "300,0,250", "A C", QbColor::BrightWhite},
      {"2", "0,0,0", "", QbColor::BrightWhite},
      {"2", "999", "-1", QbColor::BrightWhite},
      {"9", "300,300", "", QbColor::BrightWhite},
      {"0", "0,0,0,0,0,0,0,0,300,300", "9 0", QbColor::BrightWhite},
      {"2", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,300", "", QbColor::BrightWhite},
  };
  for (const DotCase& c : cases) {
    testing::ScriptedPrompts prompts;
    TableBuilder builder(withChecks(true, false));
    const ResultTables tables =
        builder
            .sheet({"a.jpg", "1,-1", "9.0,0.0", "1,2", 0, -1, std::string("0,") + c.kind}, {"1"},
                   {c.dots})
            .filled(prompts);
    EXPECT_EQ(tables.grid.text(4, 2), c.text) << c.dots;
    EXPECT_EQ(tables.grid.color(4, 2), c.color) << c.dots;
    // The multi-answer column is widened to 42 × 15 while the single-answer column keeps 18 × 15.
    EXPECT_EQ(tables.grid.colWidth(2), 42 * 15);
    EXPECT_EQ(tables.grid.colWidth(1), 18 * 15);
    EXPECT_TRUE(tables.hasMultiAnswerColumn);
  }
}

// With value 200 and range 10, the counts 205, 210 and 300 lie above 200 and give A B D while 190
// does not; 205 and 190 lie inside 200 ± 10, so the cell is green. Narrowing the range to 5 and
// repainting leaves no count strictly inside the band, so the cell turns white.
TEST(Colouring, ChangedDotThresholds) {
  Settings settings = withChecks(true, false);
  settings.setText(kMultiValueSetting, "200");
  settings.setText(kMultiRangeSetting, "10");
  testing::ScriptedPrompts prompts;
  TableBuilder builder(settings);
  ResultTables tables =
      builder.sheet({"a.jpg", "-1", "0.0", "2", 0, -1, "2"}, {"0"}, {"205,210,190,300"})
          .filled(prompts);
  EXPECT_EQ(tables.grid.text(4, 1), "A B D");
  EXPECT_EQ(tables.grid.color(4, 1), QbColor::LightGreen);
  settings.setText(kMultiRangeSetting, "5");
  ASSERT_TRUE(paintColor(tables, settings, prompts));
  EXPECT_EQ(tables.grid.color(4, 1), QbColor::BrightWhite)
      << "nothing lies strictly within 200 ± 5";
}

// The table is never finished here, so paintColor itself meets the bad no-mark threshold: it
// returns the message as its error and also posts it to the main status line.
TEST(Colouring, AThresholdThatIsNotANumberStopsThePainting) {
  Settings settings;
  settings.setText(kNoMarkValueSetting, "abc");
  testing::ScriptedPrompts prompts;
  TableBuilder builder(settings);
  builder.sheet({"a.jpg", "-1,3", "0.0,9.0", "2,1", 0, -1, "2,2"}, {"0"}, {"300,160,0"});
  ResultTables& tables = builder.tables;

  const auto painted = paintColor(tables, settings, prompts);
  ASSERT_FALSE(painted);
  EXPECT_EQ(painted.error().message, "ﾏｰｸ無し閾値または薄いﾏｰｸ閾値の値が不正です");
  EXPECT_EQ(prompts.mainStatus,
            std::vector<std::string>{"ﾏｰｸ無し閾値または薄いﾏｰｸ閾値の値が不正です"});
  EXPECT_EQ(tables.grid.color(4, 1), QbColor::LightGreen) << "painted before the stop";
  // Column 2 gets no colour and the multi-answer flag stays unset, so the stop leaves the rest of
  // the table unpainted.
  EXPECT_EQ(tables.grid.color(4, 2), std::nullopt);
  EXPECT_FALSE(tables.hasMultiAnswerColumn);
  EXPECT_FALSE(noMarkValue(tables, settings));

  // The dot thresholds matter only where there is a multi-answer column.
  Settings dotsBroken;
  dotsBroken.setText(kMultiValueSetting, "");
  TableBuilder single(dotsBroken);
  single.sheet({"a.jpg", "3", "9.0", "1", 0, -1, "2"});
  EXPECT_TRUE(paintColor(single.tables, dotsBroken, prompts));
  EXPECT_FALSE(paintColor(builder.tables, dotsBroken, prompts));
}

// Only single-answer cells with a measured density are judged: 1.9 and the 0.0 of column 5 fall
// below the no-mark threshold and become -1, while 2.0 and the empty density keep their answers.
// Neither the multi-answer column 4 nor the digital column 6, though its density is 0.0, is
// touched.
TEST(Colouring, NoMarkValueJudgesOnlyMeasuredSingleAnswerCells) {
  TableBuilder builder;
  builder.sheet({"a.jpg", "1,2,3,2,4", "1.9,2.0,,0.0,0.0", "1,1,1,0,1", 0, -1, "0,0,0,2,0"}, {"3"},
                {"0,0"});
  ResultTables& tables = builder.tables;
  insertGridColumn(tables, 6, 500);
  tables.grid.setText(0, 6, "デ1");
  tables.grid.setText(4, 6, "5");
  tables.reliGrid.setText(4, 6, "0.0");
  ASSERT_TRUE(noMarkValue(tables, Settings{}));
  const std::vector<std::string> row{"a.jpg", "-1", "2", "3", "B", "-1", "5"};
  for (int c = 0; c < 7; ++c)
    EXPECT_EQ(tables.grid.text(4, c), row[static_cast<std::size_t>(c)]) << c;
}

TEST(Colouring, DigitalColumnsAreLeftAloneAndCountsStayFound) {
  testing::ScriptedPrompts prompts;
  TableBuilder builder(withChecks(true, true));
  ResultTables tables =
      builder.sheet({"a.jpg", "1,2", "9.0,9.0", "1,2", 0, -1, "0,0"}).filled(prompts);
  // Inserting at cols() − 2 places the digital column just before the two rightmost columns.
  const int position = tables.grid.cols() - 2;
  insertGridColumn(tables, position, 500);
  tables.grid.setText(0, position, "デ1");
  tables.grid.setText(4, position, "8");
  ASSERT_TRUE(paintColor(tables, withChecks(true, true), prompts));
  EXPECT_EQ(tables.grid.color(4, 1), QbColor::BrightWhite);
  EXPECT_EQ(tables.grid.color(4, 2), QbColor::Grey);
  EXPECT_EQ(tables.grid.color(4, position), std::nullopt);
  EXPECT_EQ(tables.grid.text(4, position), "8");
}

// The check only changes how answers are shown, so it can be turned off and on again: kind 0 shows
// answer 10 as 0 or 10, kind 1 shows answer 1 as 0 either way, and kind 2 shows 10 as the letter
// J.
TEST(Colouring, TenAndZeroFollowTheSettingBothWays) {
  testing::ScriptedPrompts prompts;
  TableBuilder builder(withChecks(true, false));
  ResultTables tables =
      builder.sheet({"a.jpg", "10,1,10", "9.0,9.0,9.0", "1,1,1", 0, -1, "0,1,2"}).filled(prompts);
  EXPECT_EQ(tables.grid.text(4, 1), "0");
  EXPECT_EQ(tables.grid.text(4, 2), "0");
  EXPECT_EQ(tables.grid.text(4, 3), "J");
  ASSERT_TRUE(updateColors(tables, withChecks(false, false), prompts).painted);
  EXPECT_EQ(tables.grid.text(4, 1), "10");
  EXPECT_EQ(tables.grid.text(4, 2), "0") << "kind 1 counts from 0";
  ASSERT_TRUE(updateColors(tables, withChecks(true, false), prompts).painted);
  EXPECT_EQ(tables.grid.text(4, 1), "0");
}

// The sliders take a threshold times ten, so the defaults give 20 and 30 and 9.5 gives 95; a mark
// value that is not a number leaves its slider unset and stops the painting.
TEST(Colouring, UpdateMovesTheSlidersToTheTexts) {
  testing::ScriptedPrompts prompts;
  ResultTables tables =
      TableBuilder().sheet({"a.jpg", "1", "9.0", "1", 0, -1, "0"}).filled(prompts);
  Settings settings;
  auto outcome = updateColors(tables, settings, prompts);
  EXPECT_EQ(outcome.noMarkSlider, 20);
  EXPECT_EQ(outcome.faintMarkSlider, 30);
  EXPECT_TRUE(outcome.painted);
  settings.setText(kNoMarkValueSetting, "9.5");
  settings.setText(kMarkValueSetting, "x");
  outcome = updateColors(tables, settings, prompts);
  EXPECT_EQ(outcome.noMarkSlider, 95);
  EXPECT_EQ(outcome.faintMarkSlider, std::nullopt);
  EXPECT_FALSE(outcome.painted);
}

// One read sheet with densities 5.0, 1.5, 0.5 and 9.0 and one unreadable sheet; after filling with
// the default thresholds the 1.5 answer already reads -1.
class ReReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_tables = TableBuilder(m_settings)
                   .sheet({"a.jpg", "3,2,4,1", "5.0,1.5,0.5,9.0", "1,1,1,1", 0, -1, "0,0,0,0"},
                          {"3"}, {"300,0"})
                   .errorRow("bad.jpg")
                   .filled(m_prompts);
  }

  Settings m_settings;
  testing::ScriptedPrompts m_prompts;
  ResultTables m_tables;
};

TEST_F(ReReadTest, DecliningChangesNothing) {
  m_tables.grid.setText(4, 1, "-1");
  const ResultTables before = m_tables;
  // Answering No to the single warning leaves the grid as it was, hand edit included.
  m_prompts.answers = {MessageAnswer::No};
  EXPECT_FALSE(reRead(m_tables, m_settings, m_prompts));
  EXPECT_EQ(m_tables.grid, before.grid);
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  EXPECT_EQ(m_prompts.messages[0].text,
            "現在のしきい値を用いてﾏｰｸ読み取り処理を再実行します (赤色セルの読取値は全て -1 "
            "にセットされます)。よろしいですか？");
  EXPECT_EQ(m_prompts.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(m_prompts.messages[0].buttons, MessageButtons::YesNo);
}

TEST_F(ReReadTest, RestoresFirstReadingsAndJudgesThemAgain) {
  EXPECT_EQ(m_tables.grid.text(4, 2), "-1");
  // A cell the user cleared to -1 by hand; its measurement was dropped with the edit.
  m_tables.grid.setText(4, 1, "-1");
  m_tables.reliGrid.setText(4, 1, "999");
  m_settings.setText(kNoMarkValueSetting, "1.0");

  // Re-reading restores the first readings kept at filling time, overwriting the hand edit in both
  // grids, and judges them against the new threshold 1.0: 1.5 now keeps its answer in cyan, while
  // 0.5 is still red.
  ASSERT_TRUE(reRead(m_tables, m_settings, m_prompts));
  EXPECT_EQ(m_tables.grid.text(4, 1), "3");
  EXPECT_EQ(m_tables.reliGrid.text(4, 1), "5.0");
  EXPECT_EQ(m_tables.grid.text(4, 2), "2") << "1.5 is no longer below the no-mark threshold";
  EXPECT_EQ(m_tables.grid.color(4, 2), QbColor::LightCyan);
  EXPECT_EQ(m_tables.grid.text(4, 3), "-1");
  EXPECT_EQ(m_tables.grid.color(4, 3), QbColor::LightRed);
  EXPECT_EQ(m_tables.grid.text(4, 4), "1");
  // The unread row keeps -1 in every column; only column 4 is white there.
  for (int col = 1; col <= 4; ++col) {
    EXPECT_EQ(m_tables.grid.text(5, col), "-1") << "an unread sheet stays unread, column " << col;
    EXPECT_EQ(m_tables.grid.color(5, col), col == 4 ? QbColor::BrightWhite : QbColor::LightRed)
        << col;
  }
}

// Each re-read starts from the first readings, so a second run with the same settings gives
// identical grids; 5.0 falls below 6.0 and reads -1.
TEST_F(ReReadTest, TwiceIsOnce) {
  m_settings.setText(kNoMarkValueSetting, "6.0");
  ASSERT_TRUE(reRead(m_tables, m_settings, m_prompts));
  const ResultTables once = m_tables;
  ASSERT_TRUE(reRead(m_tables, m_settings, m_prompts));
  EXPECT_EQ(m_tables.grid, once.grid);
  EXPECT_EQ(m_tables.reliGrid, once.reliGrid);
  EXPECT_EQ(m_tables.grid.text(4, 1), "-1");
}

}  // namespace
}  // namespace omr::reader
