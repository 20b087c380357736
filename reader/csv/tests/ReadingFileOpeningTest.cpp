// Opening a saved reading file: shown only (no images listed) or read again from the images,
// and files that are damaged in the ways files get damaged.

#include <gtest/gtest.h>

#include "SmallTable.h"
#include "batch/tests/FakeEngine.h"
#include "omr/platform/CodePage.h"
#include "omr/reader/Colouring.h"
#include "omr/reader/ReadingFile.h"
#include "omr/reader/ReadingCsv.h"
#include "omr/reader/ReadingFileOpening.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/SettingsStore.h"
#include "omr/testing/TempDir.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;
using omr::testing::TempDir;

using testing::rowTexts;

// Settings come from a fresh registry store under the temporary folder, with an empty source list
// and a layout holding one mark and one image area.
class ReadingFileOpeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegistryStore store(m_dir / "registry");
    ASSERT_TRUE(loadSettings(m_settings, store, m_dir.path()));  // the run's first-start settings
    // With no images listed, an opened reading file is shown only and not read again.
    m_settings.setText(setting::kTxtSource, "");
    m_layout = m_dir.write("layout.ini",
                           "[MARK]\r\nMARK0=0,0,1,1,0\r\n[IMAGEAREA]\r\nIMAGEAREA0=1,1,5,1,5,5,1,5\r\n")
                   .string();
    m_settings.setText(setting::kIniFile, m_layout);
  }
  // A new sequential image source over the fake engine is built for each open, so calls made by an
  // earlier open do not carry over.
  OpenOutcome open(const fs::path& file) {
    m_source = sequentialImageSource(m_engine);
    BatchRunContext context{m_prompts, m_settings, m_tables, m_window, m_run, *m_source, {}, {}};
    return openReadingCsvFile(context, file);
  }
  // Each call writes reading.csv again, converted from UTF-8 to CP932 as a saved file would be.
  fs::path csv(const std::string& utf8Text) {
    return m_dir.write("reading.csv", platform::utf8ToCp932Lossy(utf8Text));
  }

  TempDir m_dir;
  std::string m_layout;
  Settings m_settings;
  testing::ScriptedPrompts m_prompts;
  testing::FakeEngine m_engine;
  std::unique_ptr<ImageSource> m_source;
  ResultTables m_tables;
  MainWindowState m_window;
  RunWideState m_run;
};

// The folder answer "/scans" becomes the prefix of the input file names checked below.
TEST_F(ReadingFileOpeningTest, ShowOnlyGivesBackTheSavedTableWithoutMeasurements) {
  m_prompts.folderAnswers = {"/scans"};
  const fs::path file = fs::path(testing::kSmallTableFolder) / "small-読取値.csv";
  const OpenOutcome outcome = open(file);
  ASSERT_EQ(outcome.openedAs, OpenedAs::ShownOnly);
  EXPECT_EQ(outcome.sheets, 2);

  const TextGrid& grid = m_tables.grid;
  // The loaded table gets an empty column and a rotation column after the answer columns, and
  // sheet rows end in "0" and "-1" there.
  EXPECT_EQ(rowTexts(grid, kHeaderRow),
            (std::vector<std::string>{"", "1", "2", "*3", "4", "5", "デ1", "", "歪み"}));
  EXPECT_EQ(rowTexts(grid, kAnswerKeyRow),
            (std::vector<std::string>{"正答入力", "2", "A", "1 3", "", "", "", "", ""}));
  EXPECT_EQ(rowTexts(grid, 4), (std::vector<std::string>{"a.jpg", "2", "B", "3 1", "", "ｱ2", "85", "0", "-1"}));
  // The copy grid keeps the file's text as written, including the "7点" digital score.
  EXPECT_EQ(rowTexts(m_tables.csvCopyGrid, 5),
            (std::vector<std::string>{"b.jpg", "-1", "A", "1", "", "ｲ2", "7点", "", ""}));
  // Each shown-only cell gets reliability 999 in the first half of the reliability grid and "1" in
  // the part offset by the grid's width, and is painted bright white.
  for (int col = 1; col <= 5; ++col) {
    EXPECT_EQ(m_tables.reliGrid.text(5, col), "999");
    EXPECT_EQ(m_tables.reliGrid.text(5, grid.cols() + col - 1), "1");
    EXPECT_EQ(grid.color(5, col), QbColor::BrightWhite) << "column " << col;
  }
  // One mark kind of "0" per answer column, six in all.
  EXPECT_EQ(m_tables.markKinds, std::vector<std::string>(6, "0"));
  // Column 3 is headed "*3", a multi-answer column, so colouring widens it.
  EXPECT_EQ(grid.colWidth(3), pixelsToTwips(kMultiAnswerColumnWidthPixels)) << "coloured";
  EXPECT_EQ(m_tables.saveGrid, grid);

  EXPECT_EQ(m_run.inputFiles, (std::vector<std::string>{"/scans/a.jpg", "/scans/b.jpg"}));
  EXPECT_EQ(m_run.inputFileCount, 2);
  // Only the scan-folder question is asked, and the engine is never called.
  EXPECT_EQ(m_prompts.askedPrompts, std::vector<std::string>{std::string(kScanFolderQuestion)});
  EXPECT_EQ(m_prompts.mainStatus.back(), "処理完了: 2件");
  EXPECT_EQ(m_prompts.beeps, 1);
  EXPECT_TRUE(m_window.resultPanelVisible);
  EXPECT_TRUE(m_engine.calls.empty());

  // Saved again, the table gives the file it came from.
  EXPECT_EQ(readingFileLines(m_tables),
            (std::vector<std::string>{"列番号,1,2,*3,4,5,デ1", "正答入力,2,A,1 3,,,", "配点入力,3,,2,,,",
                                      "集計入力,,,,+,+,", "a.jpg,2,B,3 1,,ｱ2,85", "b.jpg,-1,A,1,,ｲ2,7点"}));
}

TEST_F(ReadingFileOpeningTest, ACancelledFolderLeavesTheBareImageNames) {
  // With no scripted folder answer the folder is cancelled and the names stay as the file gives
  // them.
  ASSERT_EQ(open(csv("列番号,1\r\na.jpg,1\r\n")).openedAs, OpenedAs::ShownOnly);
  EXPECT_EQ(m_run.inputFiles, std::vector<std::string>{"a.jpg"});
}

TEST_F(ReadingFileOpeningTest, ScansNamedAlikeGetTheOutputStemsOfTheRunThatReadThem) {
  ASSERT_EQ(open(csv("列番号,1\r\na.jpg,1\r\na.png,2\r\n")).openedAs, OpenedAs::ShownOnly);
  // Two scans with the same stem get "a" and "a-2", as the run that read them would have.
  EXPECT_EQ(m_run.outputStems, (OutputStems{{"a.jpg", "a"}, {"a.png", "a-2"}}));
}

// Each fake image reads "1,2,3" with reliabilities 5.0, 6.0 and 7.0; listing both images as the
// source makes the open read them again.
TEST_F(ReadingFileOpeningTest, ReReadingPutsTheFileAnswersAndDigitalScoresBack) {
  std::string source;
  for (const char* name : {"a.jpg", "b.jpg"}) {
    const std::string image = m_dir.write(name, "x").string();
    testing::FakeImage reading;
    reading.result = "1,2,3";
    reading.reliability = "5.0,6.0,7.0";
    reading.markKinds = "0,0,0";
    reading.markedCounts = "1,1,1";
    m_engine.images[image] = reading;
    source += image + "\r\n";
  }
  m_settings.setText(setting::kTxtSource, source);
  // One image area for the layout, matching the layout written in SetUp.
  m_engine.areaCount[m_layout] = 1;
  m_prompts.folderAnswers = {m_dir.path().string()};  // the cut-out folder
  // Digital scores come back by row, answers by image name.
  const fs::path file = csv("列番号,1,2,3,デ1\r\n正答入力,4,,,\r\n配点入力,,,,\r\n集計入力,,,,\r\n"
                            "a.jpg,4,5,6,7点\r\nb.jpg,-1,2,,9\r\n");
  const OpenOutcome outcome = open(file);
  ASSERT_EQ(outcome.openedAs, OpenedAs::ReadAgain);
  EXPECT_EQ(outcome.run, RunOutcome::Completed) << ::testing::PrintToString(m_prompts.messageTexts());
  EXPECT_EQ(m_window.openCsvFile, file.string());

  const TextGrid& grid = m_tables.grid;
  // (The hidden rotation column's heading is whatever the shrinking table left there.)
  for (const auto& [col, heading] : {std::pair{3, "3"}, {4, "デ1"}, {6, "歪み"}})
    EXPECT_EQ(grid.text(kHeaderRow, col), heading);
  EXPECT_EQ(rowTexts(grid, kAnswerKeyRow), (std::vector<std::string>{"正答入力", "4", "", "", "", "", ""}));
  // a.jpg's "4,5,6" replaces the engine's "1,2,3", since answers come back from the file by image
  // name.
  EXPECT_EQ(rowTexts(grid, 4), (std::vector<std::string>{"a.jpg", "4", "5", "6", "7点", "0", "3"}));
  EXPECT_EQ(rowTexts(grid, 5), (std::vector<std::string>{"b.jpg", "-1", "2", "", "9", "0", "3"}));
  // b.jpg's column 2 holds "2", the value just read, so its reliability stays at the measured 6.0,
  // while a.jpg's column 1 changed from 1 to 4 and gets 999.
  EXPECT_EQ(m_tables.reliGrid.text(5, 2), "6.0") << "a cell the file left as read keeps the new measurement";
  EXPECT_EQ(m_tables.reliGrid.text(4, 1), "999") << "a cell the file changed is a correction, judged sure";
  EXPECT_FALSE(m_tables.saved);
  EXPECT_EQ(m_prompts.mainStatus.back(), "処理完了: 2件");
}

// One damaged file: its bytes, how it should open, and the expected rows when it opens as shown
// only.
struct DamagedFile {
  // Only describes the case; test names come from the index in the instantiation below.
  const char* what;
  std::string bytes;
  OpenedAs openedAs;
  std::vector<std::vector<std::string>> rows;  // rows 0 and 4 on of the result table
};

class DamagedReadingFile : public ReadingFileOpeningTest,
                           public ::testing::WithParamInterface<DamagedFile> {};

// The grid starts as a 5 by 5 table with text in row 4, so any change by a refused or failed open
// would show against the copy.
TEST_P(DamagedReadingFile, LoadsWhatItCan) {
  const DamagedFile& damaged = GetParam();
  m_tables.grid = TextGrid(5, 5);
  m_tables.grid.setText(4, 0, "earlier");
  const ResultTables before = m_tables;
  const OpenOutcome outcome = open(m_dir.write("damaged.csv", damaged.bytes));
  ASSERT_EQ(outcome.openedAs, damaged.openedAs);
  if (damaged.openedAs != OpenedAs::ShownOnly) {
    EXPECT_EQ(m_tables.grid, before.grid) << "nothing changes";
    return;
  }
  // Compares the heading row and every sheet row, leaving out the three input rows.
  std::vector<std::vector<std::string>> rows{rowTexts(m_tables.grid, kHeaderRow)};
  for (int row = kFirstSheetRow; row < m_tables.grid.rows(); ++row) rows.push_back(rowTexts(m_tables.grid, row));
  EXPECT_EQ(rows, damaged.rows);
}

// Converts readable test text to the bytes a saved file would hold.
std::string cp932(const std::string& utf8) { return platform::utf8ToCp932Lossy(utf8); }

// In the short-and-long case the widest line, b.jpg with four readings, sets four answer columns,
// and shorter lines get empty cells. In the bad-bytes case each undecodable byte, including a lone
// lead byte at the end, becomes U+FFFD and the file still opens. In the last case a bare CR ends
// the heading, blank and whitespace-only lines are skipped, and an answer key line after a sheet
// is loaded as a sheet. The names use the case index because the descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedReadingFile,
    ::testing::Values(
        DamagedFile{"empty", "", OpenedAs::NotReadingFile, {}},
        DamagedFile{"no heading", cp932("1,2\r\na.jpg,1,2\r\n"), OpenedAs::NotReadingFile, {}},
        DamagedFile{"heading only", cp932("列番号"), OpenedAs::ShownOnly, {{"", "", "歪み"}}},
        DamagedFile{"short and long lines, the widest line sets the columns",
                    cp932("列番号,1,2\r\na.jpg,1\r\nb.jpg,1,2,3,4\r\nc.jpg\r\n"),
                    OpenedAs::ShownOnly,
                    {{"", "1", "2", "3", "4", "", "歪み"},
                     {"a.jpg", "1", "", "", "", "0", "-1"},
                     {"b.jpg", "1", "2", "3", "4", "0", "-1"},
                     {"c.jpg", "", "", "", "", "0", "-1"}}},
        DamagedFile{"one empty reading", cp932("列番号,1\r\na.jpg,\r\n"), OpenedAs::ShownOnly,
                    {{"", "1", "", "歪み"}, {"a.jpg", "", "0", "-1"}}},
        DamagedFile{"bytes that are not CP932, a lone lead byte at the end",
                    "\x97\xf1\x94\xd4\x8d\x86,1\r\n\x80\xff.jpg,\xa0\x32\r\nb.jpg,1\x81",
                    OpenedAs::ShownOnly,
                    {{"", "1", "", "歪み"}, {"\uFFFD\uFFFD.jpg", "\uFFFD2", "0", "-1"},
                     {"b.jpg", "1\uFFFD", "0", "-1"}}},
        DamagedFile{"an input line after the first sheet is a sheet; blank lines and bare CR",
                    cp932("列番号,1\ra.jpg,2\r\n\r\n  \r\n正答入力,3\n"), OpenedAs::ShownOnly,
                    {{"", "1", "", "歪み"}, {"a.jpg", "2", "0", "-1"}, {"正答入力", "3", "0", "-1"}}}),
    [](const ::testing::TestParamInfo<DamagedFile>& param) { return "Case" + std::to_string(param.index); });

// A line with kMaxLoadedColumns + 5 readings is cut after kMaxLoadedColumns columns; the last kept
// reading is that column's number modulo 10, and one warning is given.
TEST_F(ReadingFileOpeningTest, AFileWiderThanAnyTableIsCutWithAWarning) {
  std::string line = "a.jpg";
  for (int q = 1; q <= kMaxLoadedColumns + 5; ++q) line += "," + std::to_string(q % 10);
  const OpenOutcome outcome = open(csv("列番号\r\n" + line + "\r\n"));
  ASSERT_EQ(outcome.openedAs, OpenedAs::ShownOnly);
  EXPECT_EQ(lastAnswerColumn(m_tables.grid), kMaxLoadedColumns);
  EXPECT_EQ(m_tables.grid.text(4, kMaxLoadedColumns), std::to_string(kMaxLoadedColumns % 10));
  EXPECT_EQ(m_prompts.messageTexts(), std::vector<std::string>{std::string(kTableCutMessage)});
}

// An empty layout setting is refused with a message; with the layout set, no scripted open answer
// cancels at the open dialog; a missing file is unreadable.
TEST_F(ReadingFileOpeningTest, NeedsALayoutFileAndTheFileChosen) {
  m_settings.setText(setting::kIniFile, "");
  m_source = sequentialImageSource(m_engine);
  BatchRunContext context{m_prompts, m_settings, m_tables, m_window, m_run, *m_source, {}, {}};
  EXPECT_EQ(openReadingCsv(context).openedAs, OpenedAs::Refused);
  EXPECT_EQ(m_prompts.messageTexts(), std::vector<std::string>{"マーク情報ファイルを指定してください"});
  m_settings.setText(setting::kIniFile, m_layout);
  EXPECT_EQ(openReadingCsv(context).openedAs, OpenedAs::Cancelled);
  EXPECT_EQ(m_prompts.askedPrompts.back(), kOpenReadingDialogTitle);
  EXPECT_EQ(open(m_dir / "missing.csv").openedAs, OpenedAs::Unreadable);
}

}  // namespace
}  // namespace omr::reader
