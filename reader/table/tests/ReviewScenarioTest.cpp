// Whole reviews of generated answer sheets: the engine reads the scans, the rows are placed as a
// run places them, then the table is judged with default and changed thresholds, re-read, and
// its first sheet taken as the answer key.

#include <gtest/gtest.h>

#include <memory>

#include "EngineReadings.h"
#include "omr/testing/TempDir.h"
#include "omr/layout/MarkKinds.h"
#include "omr/reader/CellStatus.h"
#include "omr/reader/Colouring.h"
#include "omr/reader/FirstSheet.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/Thresholds.h"
#include "omr/sheetgen/Generator.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

// Each generated sheet has twelve questions with ten choices each.
constexpr int kQuestions = 12;
constexpr int kMultiQuestion = 6;  // 0-based; shown in column 7
// Grid column of question 2 on the faint-double sheet, written as "2=3,5".
constexpr int kDoubleMarkColumn = 2;

// One generated sheet: the answer strings given to the generator, the specs it produced, and the
// engine's reading of the image.
struct ScannedSheet {
  std::string name;
  std::vector<std::string> answers;
  std::vector<sheetgen::AnswerSpec> specs;  // what was written
  testing::EngineReading reading;
};

// The seed varies per sheet, while layout, question count, kinds and the multi-answer question are
// the same for all of them.
sheetgen::GeneratorOptions sheetOptions(const std::filesystem::path& dir, const ScannedSheet& sheet,
                                        unsigned seed) {
  sheetgen::GeneratorOptions options;
  options.sheet.questions = kQuestions;
  options.sheet.choices = 10;
  options.sheet.kinds = {0, 2, 0, 4};
  options.sheet.multiAnswer = {kMultiQuestion};
  options.answers = sheet.answers;
  options.seed = seed;
  options.outDir = dir;
  options.name = sheet.name;
  return options;
}

class ReviewScenarioTest : public ::testing::Test {
 protected:
  // Reading the scans takes seconds; every test works from the same readings.
  static void SetUpTestSuite() {
    s_dir = std::make_unique<omr::testing::TempDir>();
    // Each answer string is "question=choices", and a choice may carry a stroke style after a
    // colon. "3=" leaves question 3 blank.
    s_sheets = {
        {"key", {"7=2,4"}, {}, {}},
        {"faint-double", {"1=2:faint", "2=3,5", "3=", "5=10", "7=1,3:faint,5:partial"}, {}, {}},
        {"erased-stray",
         {"1=1:partial", "2=3:erased", "3=4:stray", "5=2:faint", "7=3,7,10"},
         {},
         {}},
    };
    std::filesystem::path layout;
    for (std::size_t i = 0; i < s_sheets.size(); ++i) {
      ScannedSheet& sheet = s_sheets[i];
      // Seeds 21, 22 and 23 go to the key, faint-double and erased-stray sheets in that order.
      const auto options = sheetOptions(s_dir->path(), sheet, 21 + static_cast<unsigned>(i));
      const auto files = sheetgen::writeSheetFiles(options);
      ASSERT_TRUE(files) << files.error().message;
      // The specs come from a second generation with the same options, so they describe exactly
      // what was drawn in the written image.
      sheet.specs = sheetgen::generateSheet(options)->answers;
      layout = files->layout;
      sheet.reading =
          testing::readWithEngine(layout.string(), files->image.string(), sheet.name + ".jpg");
      // All three generated images must read with status 0; only the broken one is expected to
      // fail.
      ASSERT_EQ(sheet.reading.status, 0) << sheet.name;
      s_inputFiles.push_back(files->image.string());
    }
    // An image the engine cannot load.
    const auto broken = s_dir->write("broken.jpg", "not an image");
    // The broken image is read with the layout of the last sheet; SetUp later requires its status
    // to be nonzero.
    s_broken = testing::readWithEngine(layout.string(), broken.string(), "broken.jpg");
    s_inputFiles.push_back(broken.string());
    // s_inputFiles holds the three sheet images, then the broken one, in row order.
    s_layout = layout;
  }
  static void TearDownTestSuite() { s_dir.reset(); }

  void SetUp() override {
    // Ten-as-zero is on, so choice 10 of a kind-0 question shows "0".
    m_settings.setChecked(kTenAsZeroSetting, true);
    initMarks(m_tables, m_prompts, {s_layout, {}});
    int index = 0;
    for (const ScannedSheet& sheet : s_sheets) {
      // Sheets 1 to 3 land in rows 4 to 6, and their dot lists go in through placeMultiAnswers.
      placeSheetResult(m_tables, m_settings, ++index, sheet.reading.sheet);
      placeMultiAnswers(m_tables, index, sheet.reading.multiQuestions, sheet.reading.multiDotLists);
    }
    ASSERT_NE(s_broken.status, 0);
    placeErrorRow(m_tables, ++index, s_broken.sheet.displayName);
    // The error row is sheet 4, so it lands in row 7. finishFilling then colours the whole table
    // and copies it into saveGrid.
    ASSERT_TRUE(finishFilling(m_tables, m_settings, m_prompts));
    // A per-test copy, so takeFirstSheetAs can shorten it without touching the shared list.
    m_inputFiles = s_inputFiles;
  }

  // What a cell should show for a question written as `spec`, before any threshold judgement.
  std::string writtenLabel(int question, const sheetgen::AnswerSpec& spec) const {
    // The kind comes from the string in markKinds; a question beyond that list gets kind -1.
    const int kind = m_tables.markKinds.size() > static_cast<std::size_t>(question)
                         ? std::stoi(m_tables.markKinds[static_cast<std::size_t>(question)])
                         : -1;
    if (question == kMultiQuestion) {
      std::string text;
      // Full and partial strokes leave well over the default 150 dots; a faint one far fewer.
      for (const auto& stroke : spec.strokes) {
        if (stroke.style != sheetgen::FillStyle::Full &&
            stroke.style != sheetgen::FillStyle::Partial)
          continue;
        // Stroke choices count from 0, while shownChoiceLabel takes choices from 1.
        text += (text.empty() ? "" : " ") + *shownChoiceLabel(kind, stroke.choice + 1, true);
      }
      return text;
    }
    // Passing false to expectedChoice gives the choice a single-answer cell should show, or -1 for
    // none.
    const int choice = sheetgen::expectedChoice(spec, false);
    return choice == -1 ? "-1" : *shownChoiceLabel(kind, choice, true);
  }

  // The judgement of a single-answer cell from its measurement, by the rules of the panel.
  QbColor expectedColor(int row, int col, double noMark, double faint, bool greyMultiMarked) const {
    // Densities sit in the question's own column of reliGrid, marked counts at grid.cols() + col -
    // 1. With 15 grid columns, question 1's count is in column 15.
    const double density = std::stod(m_tables.reliGrid.text(row, col));
    const int marked = std::stoi(m_tables.reliGrid.text(row, m_tables.grid.cols() + col - 1));
    // Order matters: below noMark is red even when doubly marked. With noMark 2.0 and faint 3.0, a
    // density of 2.5 gives light cyan.
    if (density < noMark) return QbColor::LightRed;
    if (greyMultiMarked && marked >= 2) return QbColor::Grey;
    if (density < faint) return QbColor::LightCyan;
    return QbColor::BrightWhite;
  }

  void expectColorsFollowDensities(double noMark, double faint, bool greyMultiMarked) const {
    for (int row = kFirstSheetRow; row < kFirstSheetRow + static_cast<int>(s_sheets.size());
         ++row) {
      for (int col = 1; col <= kQuestions; ++col) {
        // The multi-answer column holds dot lists, not a single density, so it is skipped.
        if (col == kMultiQuestion + 1) continue;
        EXPECT_EQ(m_tables.grid.color(row, col),
                  expectedColor(row, col, noMark, faint, greyMultiMarked))
            << "row " << row << ", column " << col << ", density "
            << m_tables.reliGrid.text(row, col);
      }
    }
  }

  // Shared by every test in the suite; the definitions below give them storage.
  static std::unique_ptr<omr::testing::TempDir> s_dir;
  static std::vector<ScannedSheet> s_sheets;
  static testing::EngineReading s_broken;
  static std::vector<std::string> s_inputFiles;
  static std::filesystem::path s_layout;

  Settings m_settings;
  testing::ScriptedPrompts m_prompts;
  ResultTables m_tables;
  std::vector<std::string> m_inputFiles;
};

std::unique_ptr<omr::testing::TempDir> ReviewScenarioTest::s_dir;
std::vector<ScannedSheet> ReviewScenarioTest::s_sheets;
testing::EngineReading ReviewScenarioTest::s_broken;
std::vector<std::string> ReviewScenarioTest::s_inputFiles;
std::filesystem::path ReviewScenarioTest::s_layout;

TEST_F(ReviewScenarioTest, RowsShowWhatWasWritten) {
  // Four header and input rows, three sheets and the error row make 8 rows. The columns are the
  // name, 12 answers, the flag and the skew.
  ASSERT_EQ(m_tables.grid.rows(), 8);
  ASSERT_EQ(m_tables.grid.cols(), kQuestions + 3);
  EXPECT_EQ(m_tables.grid.text(0, kMultiQuestion + 1), "*7");
  // One mark definition per choice: 12 questions times 10 choices.
  EXPECT_EQ(m_tables.markDefinitions.size(), static_cast<std::size_t>(kQuestions * 10));
  for (std::size_t s = 0; s < s_sheets.size(); ++s) {
    const int row = kFirstSheetRow + static_cast<int>(s);
    EXPECT_EQ(m_tables.grid.text(row, 0), s_sheets[s].name + ".jpg");
    for (int q = 0; q < kQuestions; ++q) {
      const auto& spec = s_sheets[s].specs[static_cast<std::size_t>(q)];
      const std::string& shown = m_tables.grid.text(row, q + 1);
      // Question 2 of the faint-double sheet has marks on choices 3 and 5, shown as C and E for
      // its kind.
      if (s == 1 && q + 1 == kDoubleMarkColumn) {
        EXPECT_TRUE(shown == "C" || shown == "E")
            << "a double mark names one of its choices: " << shown;
        continue;
      }
      EXPECT_EQ(shown, writtenLabel(q, spec)) << s_sheets[s].name << ", question " << q + 1;
    }
  }
  // Row 5 is the faint-double sheet, whose question 5 was written as choice 10.
  EXPECT_EQ(m_tables.grid.text(5, 5), "0") << "the tenth choice of a kind-0 question, shown as 0";
  // The erased-stray sheet's question 7 is "3,7,10"; with ten-as-zero the last label is "0".
  EXPECT_EQ(m_tables.grid.text(6, kMultiQuestion + 1), "3 7 0");
  // These are the thresholds the placed colours are expected to follow.
  expectColorsFollowDensities(2.0, 3.0, false);
  EXPECT_EQ(m_tables.grid.color(5, 3), QbColor::LightRed) << "the blank question is doubtful";
  EXPECT_EQ(m_tables.grid.color(6, 2), QbColor::LightRed) << "the erased mark is doubtful";

  // The unreadable image: a row of -1, red, named after the file.
  EXPECT_EQ(m_tables.grid.text(7, 0), "broken.jpg");
  EXPECT_EQ(m_tables.grid.color(7, 0), QbColor::LightRed);
  for (int col = 1; col <= kQuestions; ++col) {
    EXPECT_EQ(m_tables.grid.text(7, col), "-1") << col;
    if (col != kMultiQuestion + 1) {
      EXPECT_EQ(m_tables.grid.color(7, col), QbColor::LightRed) << col;
    }
  }
  EXPECT_TRUE(m_tables.hasMultiAnswerColumn);
  // The blank question is kept as -1 in saveGrid, the values the table returns to.
  EXPECT_EQ(m_tables.saveGrid.text(5, 3), "-1");
}

TEST_F(ReviewScenarioTest, ChangedThresholdsRejudgeTheSameMeasurements) {
  // A copy taken before recolouring, so texts can be compared afterwards.
  const ResultTables asPlaced = m_tables;
  m_settings.setText(kNoMarkValueSetting, "5.0");
  m_settings.setText(kMarkValueSetting, "15.0");
  m_settings.setChecked(kMultiMarkedSetting, true);
  m_settings.setText(kMultiValueSetting, "180");
  m_settings.setText(kMultiRangeSetting, "20");
  // New thresholds: no mark below 5.0, faint below 15.0, grey for multiple marks, and a
  // multi-answer threshold of 180 dots with a range of 20.
  const UpdateOutcome outcome = updateColors(m_tables, m_settings, m_prompts);
  EXPECT_TRUE(outcome.painted);
  // The no-mark value 5.0 is reported as slider position 50.
  EXPECT_EQ(outcome.noMarkSlider, 50);
  EXPECT_EQ(outcome.faintMarkSlider, 100) << "15.0 is beyond the slider's end";

  expectColorsFollowDensities(5.0, 15.0, true);
  EXPECT_EQ(m_tables.grid.color(5, kDoubleMarkColumn), QbColor::Grey)
      << "two marks on a single-answer question";
  EXPECT_EQ(m_tables.grid.color(5, 1), QbColor::LightCyan) << "the faint mark";
  // The partial stroke on the multi-answer question falls below 180 dots, close to it.
  const int multiColumn = kMultiQuestion + 1;
  // At 180 dots only the full stroke on choice 1 remains; the faint and partial strokes are left
  // out.
  EXPECT_EQ(m_tables.grid.text(5, multiColumn), "1");
  EXPECT_EQ(m_tables.grid.color(5, multiColumn), QbColor::LightGreen);
  EXPECT_EQ(m_tables.grid.text(6, multiColumn), "3 7 0");
  EXPECT_EQ(m_tables.grid.color(6, multiColumn), QbColor::BrightWhite);
  // The status line of that cell lists its dots, with ● for marks and ▲ for faint ones; both
  // symbols must appear.
  const auto status = cellStatusText(m_tables, m_settings, 5, multiColumn, m_inputFiles, false);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->starts_with("ﾄﾞｯﾄ数(●=ﾏｰｸ有、▲=薄いﾏｰｸ)=●")) << *status;
  EXPECT_NE(status->find("▲"), std::string::npos) << *status;

  // Outside the multi-answer column, recolouring must leave every cell text as it was placed.
  for (int row = kFirstSheetRow; row < m_tables.grid.rows(); ++row) {
    for (int col = 1; col <= kQuestions; ++col) {
      if (col == multiColumn) continue;
      EXPECT_EQ(m_tables.grid.text(row, col), asPlaced.grid.text(row, col))
          << "colouring alone keeps the texts";
    }
  }

  // Turning ten-as-zero off and repainting relabels choice 10 as "10" in both kinds of cell.
  m_settings.setChecked(kTenAsZeroSetting, false);
  ASSERT_TRUE(updateColors(m_tables, m_settings, m_prompts).painted);
  EXPECT_EQ(m_tables.grid.text(5, 5), "10");
  EXPECT_EQ(m_tables.grid.text(6, multiColumn), "3 7 10");
}

TEST_F(ReviewScenarioTest, ReReadingTwiceGivesTheSameTable) {
  // 10.0 is above the 9.0 density of the double mark, so re-reading turns it into -1.
  m_settings.setText(kNoMarkValueSetting, "10.0");
  ASSERT_TRUE(reRead(m_tables, m_settings, m_prompts));
  EXPECT_EQ(m_tables.grid.text(5, kDoubleMarkColumn), "-1") << "9.0 is below the raised threshold";
  expectColorsFollowDensities(10.0, 3.0, false);
  // A second re-read with the same settings must give identical grids and measurements.
  const ResultTables once = m_tables;
  ASSERT_TRUE(reRead(m_tables, m_settings, m_prompts));
  EXPECT_EQ(m_tables.grid, once.grid);
  EXPECT_EQ(m_tables.reliGrid, once.reliGrid);

  // Back at 2.0, the double mark is read again as a choice.
  m_settings.setText(kNoMarkValueSetting, "2.0");
  ASSERT_TRUE(reRead(m_tables, m_settings, m_prompts));
  EXPECT_NE(m_tables.grid.text(5, kDoubleMarkColumn), "-1")
      << "lowering the threshold brings the reading back";
  // Every prompt raised during these re-reads must be the re-read question.
  for (const auto& message : m_prompts.messages) EXPECT_EQ(message.text, kReReadQuestion);
}

TEST_F(ReviewScenarioTest, TheFirstSheetBecomesTheAnswerKey) {
  const ResultTables before = m_tables;
  // Counts how often the rebuild callback runs.
  int rebuilds = 0;
  ASSERT_TRUE(takeFirstSheetAs(FirstSheetRole::AnswerKey, m_tables, m_prompts, m_inputFiles, false,
                               [&] { ++rebuilds; }));
  for (int col = 1; col <= kQuestions; ++col) {
    // The key sheet's answers and measurements move into the answer key row.
    EXPECT_EQ(m_tables.grid.text(kAnswerKeyRow, col), before.grid.text(kFirstSheetRow, col)) << col;
    EXPECT_EQ(m_tables.reliGrid.text(kAnswerKeyRow, col), before.reliGrid.text(kFirstSheetRow, col))
        << col;
  }
  EXPECT_EQ(m_tables.grid.text(kAnswerKeyRow, kMultiQuestion + 1), "2 4");
  // The key sheet leaves the sheet rows, so the table shrinks from 8 to 7 rows and
  // faint-double.jpg moves up to the first sheet row.
  EXPECT_EQ(m_tables.grid.rows(), 7);
  EXPECT_EQ(m_tables.grid.text(kFirstSheetRow, 0), "faint-double.jpg");
  // The input file list loses the key image, so the next image becomes the first entry.
  EXPECT_EQ(m_inputFiles.size(), s_inputFiles.size() - 1);
  EXPECT_EQ(m_inputFiles.front(), s_inputFiles[1]);
  EXPECT_EQ(rebuilds, 1);
  // For the name cell, the status text is the image path of the sheet now in that row.
  EXPECT_EQ(cellStatusText(m_tables, m_settings, kFirstSheetRow, 0, m_inputFiles, false),
            s_inputFiles[1]);
}

}  // namespace
}  // namespace omr::reader
