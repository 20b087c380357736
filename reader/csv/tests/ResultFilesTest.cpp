// The four result files of one hand-checked table, byte for byte, and the save commands'
// dialogs and overwrite questions.

#include <gtest/gtest.h>

#include <algorithm>

#include "SmallTable.h"
#include "omr/platform/CodePage.h"
#include "omr/reader/PerAnswerFile.h"
#include "omr/reader/ResultSaving.h"
#include "omr/reader/SettingNames.h"
#include "omr/testing/TempDir.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;
using omr::testing::TempDir;

// Reads the expected bytes of a hand-checked file from the small table's folder.
std::string golden(const std::string& name) {
  return TempDir::read(fs::path(testing::kSmallTableFolder) / name);
}

// Ends every line, the last included, with CRLF and converts to CP932, so the text compares byte
// for byte with a written file.
std::string utf8Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return platform::utf8ToCp932Lossy(text);
}

class ResultFilesTest : public ::testing::Test {
 protected:
  // Every save dialog is answered with this name, so all four files share the base name "small".
  std::string chosen() const { return (m_dir / "small.csv").string(); }
  std::string written(const std::string& suffix) const { return TempDir::read(m_dir / ("small" + suffix)); }

  TempDir m_dir;
  ResultTables m_tables = testing::smallTable();
  Settings m_settings;
  testing::ScriptedPrompts m_prompts;
};

// One save answer for each of the three commands, and "3" as the maximum number of choices for the
// per-answer file.
TEST_F(ResultFilesTest, WritesTheFourFilesOfTheSmallTableByteForByte) {
  m_prompts.saveAnswers = {chosen(), chosen(), chosen()};
  m_prompts.textAnswers = {"3"};
  const auto saved = saveResults(m_tables, m_settings, m_prompts);
  ASSERT_TRUE(saved);
  ASSERT_TRUE(countAnswers(m_tables, m_settings, m_prompts));
  ASSERT_TRUE(exportSettings(m_tables, m_settings, m_prompts));

  EXPECT_EQ(written("-読取値.csv"), golden("small-読取値.csv"));
  EXPECT_EQ(written("-採点値.csv"), golden("small-採点値.csv"));
  EXPECT_EQ(written("-回答別.csv"), golden("small-回答別.csv"));
  EXPECT_EQ(written("-設定値.csv"), golden("small-設定値.csv"));
  // The streamed message is only built when the check fails, that is when messages is not empty.
  EXPECT_TRUE(m_prompts.messages.empty()) << m_prompts.messages.front().text;

  EXPECT_EQ(m_tables.txtDest, "small");
  EXPECT_TRUE(m_tables.saved);
  ASSERT_EQ(saved->sheets.size(), 2u);
  // The per-sheet totals come back with the save: 90 for a.jpg and 8 for b.jpg.
  EXPECT_EQ(saved->sheets[0].total, 90);
  EXPECT_EQ(saved->sheets[1].total, 8);
  EXPECT_EQ(saved->target.folder, m_dir.path());
  // The maximum question is the second prompt recorded.
  EXPECT_EQ(m_prompts.askedPrompts.at(1), kMaxChoicesPrompt);
}

TEST_F(ResultFilesTest, TransposedFilesHoldOneLinePerColumnButThePerAnswerFileNever) {
  m_settings.setChecked(setting::kChkTrans, true);
  m_prompts.saveAnswers = {chosen(), chosen(), chosen()};
  m_prompts.textAnswers = {"3"};
  ASSERT_TRUE(saveResults(m_tables, m_settings, m_prompts));
  ASSERT_TRUE(countAnswers(m_tables, m_settings, m_prompts));
  ASSERT_TRUE(exportSettings(m_tables, m_settings, m_prompts));

  // The header column becomes the first line, and each question column becomes a line holding its
  // key, points, rule and the two sheets' readings.
  EXPECT_EQ(written("-読取値.csv"), utf8Lines({"列番号,正答入力,配点入力,集計入力,a.jpg,b.jpg",
                                              "1,2,3,,2,-1", "2,A,,,B,A", "*3,1 3,2,,3 1,1",
                                              "4,,,+,,", "5,,,+,ｱ2,ｲ2", "デ1,,,,85,7点"}));
  // The longest line (the header with its total) sets the number of lines; the rates and
  // numbers lines, one field shorter, leave the last line's ends empty.
  EXPECT_EQ(written("-採点値.csv"),
            utf8Lines({"列番号,正答入力,配点入力,集計入力,a.jpg,b.jpg,設問番号,正答率",
                       "1,2,3,,3,0,1,50.0", "2,A,1,,0,1,2,50.0", "*3,1 3,2,,2,0,3,0.0",
                       "4,,,+,,,,", "5,,,+,ｱ2,ｲ2,,", "デ1,,,,85,7,,", "合計点,,,,90,8,,"}));
  // The settings file has no sheet columns, so each transposed line has four fields.
  EXPECT_EQ(written("-設定値.csv"), utf8Lines({"列番号,正答入力,配点入力,集計入力", "1,2,3,",
                                              "2,A,1,", "*3,1 3,2,", "4,,,+", "5,,,+",
                                              "デ1,,,", "合計点,,,"}));
  // The per-answer file is written the same whether or not transposing is checked.
  EXPECT_EQ(written("-回答別.csv"), golden("small-回答別.csv"));
}

// Yes to the first question and No to the second refuses the command after both questions, with
// both old files untouched and the table still unsaved.
TEST_F(ResultFilesTest, SaveResultsAsksAboutBothFilesBeforeWritingEither) {
  const fs::path reading = m_dir / "small-読取値.csv";
  const fs::path score = m_dir / "small-採点値.csv";
  m_dir.write("small-読取値.csv", "old reading");
  m_dir.write("small-採点値.csv", "old score");
  m_prompts.saveAnswers = {chosen()};
  m_prompts.answers = {MessageAnswer::Yes, MessageAnswer::No};
  EXPECT_FALSE(saveResults(m_tables, m_settings, m_prompts));
  EXPECT_EQ(m_prompts.messageTexts(),
            (std::vector<std::string>{reading.string() + "\r\nは既に存在します。上書きしますか？",
                                      score.string() + "\r\nは既に存在します。上書きしますか？"}));
  EXPECT_EQ(m_prompts.messages.front().icon, MessageIcon::Warning);
  EXPECT_EQ(TempDir::read(reading), "old reading");
  EXPECT_EQ(TempDir::read(score), "old score");
  EXPECT_FALSE(m_tables.saved);

  m_prompts.saveAnswers = {chosen()};  // Yes to both
  ASSERT_TRUE(saveResults(m_tables, m_settings, m_prompts));
  EXPECT_EQ(TempDir::read(score), golden("small-採点値.csv"));
}

// The target is chosen while the reading file does not exist, so it is marked new and its
// CreateNew write fails once another program has created it; the folder holds only that file
// afterwards.
TEST_F(ResultFilesTest, AFileSavedMeanwhileBySomeoneElseIsNeverReplacedUnasked) {
  const fs::path reading = m_dir / "small-読取値.csv";
  m_prompts.saveAnswers = {chosen()};
  const std::optional<SaveTarget> target = SaveProc(m_tables, m_prompts);
  ASSERT_TRUE(target);
  m_dir.write("small-読取値.csv", "the other class");  // another program saved the same name
  EXPECT_FALSE(saveReadingFile(*target, m_tables, m_settings, m_prompts));
  EXPECT_EQ(TempDir::read(reading), "the other class");
  EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.path()), {}), 1) << "no temporary file left";

  // A file the user allowed to be replaced is replaced.
  m_prompts.saveAnswers = {chosen()};
  m_prompts.answers = {MessageAnswer::Yes};
  // This time the file exists when the target is chosen, so its overwrite is asked, and Yes lets
  // the save replace it.
  const std::optional<SaveTarget> confirmed = SaveProc(m_tables, m_prompts);
  ASSERT_TRUE(confirmed);
  ASSERT_TRUE(saveReadingFile(*confirmed, m_tables, m_settings, m_prompts));
  EXPECT_EQ(TempDir::read(reading), golden("small-読取値.csv"));
}

// With no scripted save answers, every save dialog counts as cancelled.
TEST_F(ResultFilesTest, CancellingADialogWritesNothing) {
  EXPECT_FALSE(saveResults(m_tables, m_settings, m_prompts));
  EXPECT_FALSE(exportSettings(m_tables, m_settings, m_prompts));
  m_prompts.textAnswers = {""};
  m_prompts.saveAnswers = {chosen()};
  EXPECT_FALSE(countAnswers(m_tables, m_settings, m_prompts)) << "an empty maximum cancels";
  EXPECT_EQ(m_prompts.saveAnswers.size(), 1u) << "no save dialog after a cancelled maximum";
  EXPECT_TRUE(fs::is_empty(m_dir.path()));
  // No name was ever chosen, so the base name stays empty.
  EXPECT_TRUE(m_tables.txtDest.empty());
}

TEST_F(ResultFilesTest, AMaximumOutsideOneToNinetyNineIsAskedAgain) {
  // "100" is over the range and the full-width "１０" does not parse, so each gives one warning
  // before "2" is accepted.
  m_prompts.textAnswers = {"100", "１０", "2"};
  m_prompts.saveAnswers = {chosen()};
  ASSERT_TRUE(countAnswers(m_tables, m_settings, m_prompts));
  EXPECT_EQ(m_prompts.messageTexts(), (std::vector<std::string>(2, std::string(kMaxChoicesPrompt))));
  const std::string file = written("-回答別.csv");
  // Compared with the count below, the small table has one more header line (it has a scored
  // column), then two choice lines for the maximum 2, and the same 97 + 1 lines after them.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 3 + 2 + 97 + 1);
}

TEST_F(ResultFilesTest, TenAsZeroCountsAReadingOfZeroAsTen) {
  m_tables = testing::tableOfRows({{"", "1", "2", "3"},
                                   {"正答入力", "", "", ""},
                                   {"配点入力", "", "", ""},
                                   {"集計入力", "", "", ""},
                                   {"a.jpg", "0", "10", "0"},
                                   {"b.jpg", "0", "-1", "ｱ"}},
                                  {"0", "0", "4"});
  // The setting that counts ten as zero.
  m_settings.setChecked(setting::kChkTen, true);
  const auto lines = perAnswerFileLines(m_tables, m_settings, 10);
  ASSERT_EQ(lines.size(), 2u + 10 + 97 + 1) << "no question numbers without a scored column";
  EXPECT_EQ(lines[0], "列番号,1,2,3");
  EXPECT_EQ(lines[1], "回答,,,");
  // Column 1 counts its two "0" readings and column 2 its "10" reading on the "0" line.
  EXPECT_EQ(lines[11], "0,2,1,0") << "label 0 for ten; a reading 10 is ten as well";
  EXPECT_EQ(lines[12], "A,0,0,0");
  EXPECT_EQ(lines[2 + 10 + 52], "ｱ,0,0,1");
  // b.jpg's "-1" in column 2 is counted on the last line.
  EXPECT_EQ(lines.back(), "-1,0,1,0");

  m_settings.setChecked(setting::kChkTen, false);
  // Without the setting the ten line is labelled "10", and only column 2's "10" reading is counted
  // on it.
  EXPECT_EQ(perAnswerFileLines(m_tables, m_settings, 10)[11], "10,0,1,0");
}

}  // namespace
}  // namespace omr::reader
