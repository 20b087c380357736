// omrex-cli on a folder of generated sheets: the reading file matches what was written on the
// sheets, reading with two workers gives the same bytes as with one, a key scores the sheets,
// existing files are replaced only when allowed, and a reading file is scored again; PDFs and
// sideways scans are prepared as inputs, return images are drawn, and scans are copied under
// names made of their readings.

#include <gtest/gtest.h>

#include "omr/testing/OutsideTools.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "omr/imaging/Decode.h"
#include "omr/platform/CodePage.h"
#include "omr/sheetgen/Generator.h"
#include "omr/testing/TempDir.h"

namespace {

using omr::testing::missingOutsideTool;
using omr::testing::outputOf;

namespace fs = std::filesystem;
using omr::testing::TempDir;

// All expected values derive from these two: a reading file has 4 header rows plus one row per
// sheet, and its header runs 1 to 12.
constexpr int kSheets = 5;
constexpr int kQuestions = 12;

// Wraps paths in single quotes for the shell, so that names with spaces such as "two sheets.pdf"
// pass as one argument.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The file's lines as UTF-8, without their CR LF.
std::vector<std::string> csvLines(const fs::path& file) {
  // The result files are CP932; when the text cannot be converted the file yields no lines.
  const auto text = omr::platform::cp932ToUtf8(TempDir::read(file));
  if (!text) return {};
  std::istringstream in(*text);
  std::vector<std::string> lines;
  // Drops the last character of each line, which is the CR of its CR LF.
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.size() - 1));
  return lines;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  // Unlike csvLines, keeps each line whole; this suits program output, which ends its lines with
  // LF only.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::pair<int, int> sizeOf(const fs::path& image) {
  const auto decoded = omr::imaging::decodeImageFile(image);
  // Returns {0, 0} when decoding fails, so a check for width > 0 fails on a missing or broken
  // image.
  return decoded ? std::pair{decoded->width(), decoded->height()} : std::pair{0, 0};
}

class OmrexCli : public ::testing::Test {
 protected:
  // The sheets are drawn once for all tests; each test writes into a folder of its own.
  static void SetUpTestSuite() {
    // Allocated once for the whole suite and deleted in TearDownTestSuite.
    s_scans = new TempDir;
    fs::create_directories(s_scans->path() / "scans");
    for (int i = 1; i <= kSheets; ++i) {
      omr::sheetgen::GeneratorOptions options;
      options.sheet.questions = kQuestions;
      options.sheet.choices = 5;
      // A seed per sheet gives each sheet its own answers, so sheets score differently against one
      // key.
      options.seed = static_cast<std::uint32_t>(i);
      options.outDir = s_scans->path() / "scans";
      options.name = "s" + std::to_string(i);
      auto generated = omr::sheetgen::generateSheet(options);
      ASSERT_TRUE(generated);
      auto files = omr::sheetgen::writeSheetFiles(options);
      ASSERT_TRUE(files);
      std::vector<int> choices;
      // s_expected[sheet][question] holds the value the reading file should show; totalLine treats
      // -1 as unmarked.
      for (const auto& answer : generated->answers) choices.push_back(omr::sheetgen::expectedChoice(answer, false));
      s_expected.push_back(choices);
      // Each iteration moves its layout onto layout.ini, replacing the previous one, so the file
      // left is the last sheet's.
      fs::rename(files->layout, s_scans->path() / "layout.ini");
      fs::remove(files->expected);
    }
  }
  static void TearDownTestSuite() {
    delete s_scans;
    s_scans = nullptr;
    s_expected.clear();
  }

  int runCli(const std::string& arguments) {
    // Each run gets its own registry file in the test's folder, and its stdout and stderr go to
    // out.txt and err.txt for out() and err().
    const std::string command = "OMR_REGISTRY_FILE=" + quoted(m_dir / "registry") + " " + quoted(OMREX_CLI) + " " +
                                arguments + " > " + quoted(m_dir / "out.txt") + " 2> " + quoted(m_dir / "err.txt");
    const int status = std::system(command.c_str());
    // A run ended by a signal gives -1. The tests expect 0 for success, 1 for a failed run and 2
    // for a refusal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string read(const std::string& options, const std::string& base) {
    // Options come before --out, and the whole scans folder is the only input.
    return "read --layout " + quoted(s_scans->path() / "layout.ini") + " " + options + " --out " +
           quoted(m_dir / base) + " " + quoted(s_scans->path() / "scans");
  }
  std::string out() const { return TempDir::read(m_dir / "out.txt"); }
  std::string err() const { return TempDir::read(m_dir / "err.txt"); }

  // A settings file whose answer key is sheet `sheet`'s answers, points left empty.
  fs::path keyOfSheet(int sheet) {
    // Builds a header of 列番号, the numbers 1 to 12 and 合計点, then the 正答入力 row with the sheet's
    // answers.
    std::string text = "列番号";
    for (int q = 1; q <= kQuestions; ++q) text += "," + std::to_string(q);
    text += ",合計点\r\n正答入力";
    for (const int choice : s_expected[static_cast<std::size_t>(sheet)]) text += "," + std::to_string(choice);
    // kQuestions commas give 配点入力 and 集計入力 one empty field per question.
    text += "\r\n配点入力" + std::string(kQuestions, ',') + "\r\n集計入力" + std::string(kQuestions, ',') + "\r\n";
    // The key is written in CP932, like the program's own files.
    return m_dir.write("key.csv", omr::platform::utf8ToCp932Lossy(text));
  }
  // The printed total of each sheet scored against sheet `keySheet` (one point a question).
  static std::string totalLine(int sheet, int keySheet) {
    int total = 0;
    for (int q = 0; q < kQuestions; ++q) {
      const int given = s_expected[static_cast<std::size_t>(sheet)][static_cast<std::size_t>(q)];
      // The comparison adds 0 or 1. A -1 answer never scores, even when the key sheet also holds
      // -1.
      total += given != -1 && given == s_expected[static_cast<std::size_t>(keySheet)][static_cast<std::size_t>(q)];
    }
    // For example "  s1.jpg: 12\n" for sheet 0 scored against itself.
    return "  s" + std::to_string(sheet + 1) + ".jpg: " + std::to_string(total) + "\n";
  }

  static TempDir* s_scans;
  static std::vector<std::vector<int>> s_expected;
  TempDir m_dir;
};

TempDir* OmrexCli::s_scans = nullptr;
std::vector<std::vector<int>> OmrexCli::s_expected;

TEST_F(OmrexCli, ReadsAFolderIntoAReadingFileTheSameWithOneOrTwoWorkers) {
  ASSERT_EQ(runCli(read("--jobs 1", "one")), 0) << err();
  ASSERT_EQ(runCli(read("--jobs 2", "two")), 0);
  // The files must be byte-identical, whatever the number of workers.
  EXPECT_EQ(TempDir::read(m_dir / "one-読取値.csv"), TempDir::read(m_dir / "two-読取値.csv"));

  const std::vector<std::string> rows = csvLines(m_dir / "one-読取値.csv");
  ASSERT_EQ(rows.size(), 4u + kSheets);
  EXPECT_EQ(rows[0], "列番号,1,2,3,4,5,6,7,8,9,10,11,12");
  for (int sheet = 0; sheet < kSheets; ++sheet) {
    std::string expected = "s" + std::to_string(sheet + 1) + ".jpg";
    for (const int choice : s_expected[static_cast<std::size_t>(sheet)]) expected += "," + std::to_string(choice);
    // Sheet rows start after the four header rows, at index 4, in scan-name order.
    EXPECT_EQ(rows[static_cast<std::size_t>(4 + sheet)], expected);
  }
}

TEST_F(OmrexCli, AKeyScoresEverySheetAndTheOtherFilesFollowIt) {
  const fs::path key = keyOfSheet(0);
  ASSERT_EQ(runCli(read("--key " + quoted(key) + " --score --count 5 --export", "keyed")), 0) << err();
  std::string totals;
  for (int sheet = 0; sheet < kSheets; ++sheet) totals += totalLine(sheet, 0);
  // The totals are searched as one block, so they must be printed consecutively and in sheet
  // order.
  EXPECT_NE(out().find(totals), std::string::npos) << out();
  // A sheet scored against its own answers gets every point, which checks totalLine itself.
  EXPECT_EQ(totalLine(0, 0), "  s1.jpg: 12\n");

  const std::vector<std::string> score = csvLines(m_dir / "keyed-採点値.csv");
  // The score file has two more lines than the reading file would.
  ASSERT_EQ(score.size(), 4u + kSheets + 2);
  // Empty points are written out as 1 for each question.
  EXPECT_EQ(score[2], "配点入力,1,1,1,1,1,1,1,1,1,1,1,1") << "empty points count 1";
  EXPECT_EQ(csvLines(m_dir / "keyed-設定値.csv"), std::vector<std::string>(score.begin(), score.begin() + 4));
  EXPECT_EQ(csvLines(m_dir / "keyed-回答別.csv").size(), 3u + 5 + 97 + 1);
}

TEST_F(OmrexCli, TheFirstSheetCanBeTheAnswerKey) {
  ASSERT_EQ(runCli(read("--answer-sheet first --score", "first")), 0) << err();
  const std::vector<std::string> rows = csvLines(m_dir / "first-読取値.csv");
  // The first sheet becomes the key, so one sheet row fewer is written.
  ASSERT_EQ(rows.size(), 4u + kSheets - 1);
  std::string key = "正答入力";
  for (const int choice : s_expected[0]) key += "," + std::to_string(choice);
  EXPECT_EQ(rows[1], key);
  EXPECT_EQ(rows[4].substr(0, 7), "s2.jpg,");
  // The key sheet itself is not scored.
  EXPECT_EQ(out().find("s1.jpg:"), std::string::npos);
  EXPECT_NE(out().find(totalLine(1, 0)), std::string::npos) << out();
}

TEST_F(OmrexCli, AnExistingFileStopsTheSaveUnlessOverwritingIsAllowed) {
  m_dir.write("old-採点値.csv", "old");
  const std::string args = read("--score", "old");
  // An existing score file refuses the run with 2, and the user is shown the overwrite question
  // answered いいえ.
  EXPECT_EQ(runCli(args), 2);
  EXPECT_NE(err().find((m_dir / "old-採点値.csv").string() + "\nは既に存在します。上書きしますか？\n-> いいえ"),
            std::string::npos)
      << err();
  EXPECT_EQ(TempDir::read(m_dir / "old-採点値.csv"), "old");
  // Both files are checked before either is written.
  EXPECT_FALSE(fs::exists(m_dir / "old-読取値.csv")) << "both files are checked before either is written";

  EXPECT_EQ(runCli(args + " --overwrite"), 0);
  EXPECT_NE(TempDir::read(m_dir / "old-採点値.csv"), "old");
  // Without --score only the reading file is checked, so the old score file does not stop this
  // run.
  EXPECT_EQ(runCli(read("--overwrite", "old")), 0) << "only the files being written are checked";

  // A missing layout file is refused before anything is read.
  EXPECT_EQ(runCli("read --layout " + quoted(m_dir / "none.ini") + " --out x " + quoted(s_scans->path() / "scans")), 2);
  EXPECT_NE(err().find("マーク情報ファイルが存在しません："), std::string::npos);
}

TEST_F(OmrexCli, RescoreScoresAReadingFileAgainWithAKey) {
  ASSERT_EQ(runCli(read("", "first")), 0) << err();
  const std::string layout = " --layout " + quoted(s_scans->path() / "layout.ini");
  const std::string rescore = "rescore " + quoted(m_dir / "first-読取値.csv") + layout + " --key " +
                              quoted(keyOfSheet(2)) + " --out " + quoted(m_dir / "again") + " --score --transpose";
  ASSERT_EQ(runCli(rescore), 0) << err();
  // Every sheet is now scored against sheet 2's answers.
  for (int sheet = 0; sheet < kSheets; ++sheet) EXPECT_NE(out().find(totalLine(sheet, 2)), std::string::npos) << out();
  const std::vector<std::string> turned = csvLines(m_dir / "again-読取値.csv");
  // Transposed: one header row plus one row per question, with the header rows and sheets as
  // columns.
  ASSERT_EQ(turned.size(), 1u + kQuestions);
  EXPECT_EQ(turned[0], "列番号,正答入力,配点入力,集計入力,s1.jpg,s2.jpg,s3.jpg,s4.jpg,s5.jpg");

  // The second, identical run is refused because the files now exist and --overwrite was not
  // given.
  EXPECT_EQ(runCli(rescore), 2) << "the files exist now";
  // A layout file given as the reading file is refused as not a reading file.
  EXPECT_EQ(runCli("rescore " + quoted(s_scans->path() / "layout.ini") + layout + " --key " +
                   quoted(keyOfSheet(2)) + " --out " + quoted(m_dir / "x")),
            2);
  EXPECT_NE(err().find("not a reading file"), std::string::npos);
  // A transposed reading file cannot serve as --key.
  EXPECT_EQ(runCli("rescore " + quoted(m_dir / "first-読取値.csv") + layout + " --key " +
                   quoted(m_dir / "again-読取値.csv") + " --out " + quoted(m_dir / "y")),
            2)
      << "a transposed file holds no key";
}

TEST_F(OmrexCli, RescoreRereadReadsTheScansAgainAndKeepsTheFileCorrections) {
  // Two scans: a clean sheet, and a sheet left blank, whose answers all read as faint "-1".
  fs::create_directories(m_dir / "scans");
  fs::copy_file(s_scans->path() / "scans" / "s1.jpg", m_dir / "scans" / "s1.jpg");
  omr::sheetgen::GeneratorOptions options;
  options.sheet.questions = kQuestions;
  options.sheet.choices = 5;
  options.mix = omr::sheetgen::AnswerMix::Blank;
  options.outDir = m_dir / "scans";
  options.name = "blank";
  const auto files = omr::sheetgen::writeSheetFiles(options);
  ASSERT_TRUE(files);
  fs::remove(files->layout);
  fs::remove(files->expected);
  const std::string layout = " --layout " + quoted(s_scans->path() / "layout.ini");
  ASSERT_EQ(runCli("read" + layout + " --out " + quoted(m_dir / "first") + " " + quoted(m_dir / "scans")), 0)
      << err();

  // The teacher corrects a faint answer of the blank sheet and one answer of the clean sheet.
  std::vector<std::string> lines = csvLines(m_dir / "first-読取値.csv");
  ASSERT_EQ(lines.size(), 6u);
  // The blank sheet sorts before s1, and its first answer reads -1.
  ASSERT_EQ(lines[4].substr(0, 12), "blank.jpg,-1");
  // Replaces only the first answer; substr(12) keeps every later field.
  lines[4] = "blank.jpg,4" + lines[4].substr(12);
  const int s1First = s_expected[0][0];
  // Picks a value different from the one read: 3 when s1's first answer is 4, otherwise 4.
  // find(',', 7) skips "s1.jpg," and finds the comma after the first answer.
  lines[5] = "s1.jpg," + std::to_string(s1First == 4 ? 3 : 4) + lines[5].substr(lines[5].find(',', 7));
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  m_dir.write("corrected.csv", omr::platform::utf8ToCp932Lossy(text));

  ASSERT_EQ(runCli("rescore " + quoted(m_dir / "corrected.csv") + layout + " --reread " +
                   quoted(m_dir / "scans") + " --out " + quoted(m_dir / "again")),
            0)
      << err();
  // After the reread the corrected values survive unchanged.
  EXPECT_EQ(csvLines(m_dir / "again-読取値.csv"), lines);
  ASSERT_EQ(runCli("rescore " + quoted(m_dir / "corrected.csv") + layout + " --reread " +
                   quoted(m_dir / "scans" / "s1.jpg") + " --out " + quoted(m_dir / "s1")),
            0)
      << err();
  // Rereading one scan leaves the four header rows plus that scan's corrected row.
  std::vector<std::string> onlyS1(lines.begin(), lines.begin() + 4);
  onlyS1.push_back(lines[5]);
  EXPECT_EQ(csvLines(m_dir / "s1-読取値.csv"), onlyS1) << "the table holds the scans read, not the file's other lines";

  // --reread followed directly by --out names no scans and is refused.
  EXPECT_EQ(runCli("rescore " + quoted(m_dir / "corrected.csv") + layout + " --reread --out " +
                   quoted(m_dir / "none")),
            2)
      << "no scans named";
  EXPECT_NE(err().find("at least one image or folder"), std::string::npos) << err();
}

TEST_F(OmrexCli, EveryInputAndOutputIsCheckedBeforeAnySheetIsRead) {
  m_dir.write("old-読取値.csv", "old");
  fs::create_directories(m_dir / "folder");
  const std::string layout = "read --layout " + quoted(s_scans->path() / "layout.ini");
  const std::string twoScans = " " + quoted(s_scans->path() / "scans" / "s1.jpg") + " " +
                               quoted(s_scans->path() / "scans" / "s2.jpg");
  struct Case {
    std::string arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {read("--jobs 99999999", "a"), "--jobs needs a whole number from 1 to 64"},
      {read("--jobs 65", "a"), "--jobs needs a whole number from 1 to 64"},
      {read("", "old"), (m_dir / "old-読取値.csv").string() + "\nは既に存在します。上書きしますか？\n-> いいえ"},
      {read("--key " + quoted(m_dir / "none.csv"), "a"), (m_dir / "none.csv").string() + ": cannot be read"},
      {layout + " --out " + quoted(m_dir / "folder") + "/" + twoScans, "names a folder"},
      {layout + " --out " + quoted(m_dir / "none" / "a") + twoScans, "no such folder " + (m_dir / "none").string()},
      {layout + " --layout2 " + quoted(m_dir / "back.ini") + " --out " + quoted(m_dir / "a") + twoScans,
       "マーク情報ファイルが存在しません：" + (m_dir / "back.ini").string()},
      {read("--cutouts " + quoted(m_dir / "none"), "a"), "--cutouts " + (m_dir / "none").string() + ": no such folder"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runCli(c.arguments), 2) << c.arguments;
    EXPECT_NE(err().find(c.message), std::string::npos) << c.arguments << "\n" << err();
    // Every case is refused before a sheet is read, so nothing reaches stdout.
    EXPECT_EQ(out(), "") << "nothing is read: " << c.arguments;
  }
  EXPECT_EQ(TempDir::read(m_dir / "old-読取値.csv"), "old");
  // The output folder named as BASE is left untouched.
  EXPECT_TRUE(fs::is_empty(m_dir / "folder"));
}

TEST_F(OmrexCli, NamesAResultFileCannotHoldAreRefusedAllAtOnce) {
  const fs::path scans = m_dir / "names";
  fs::create_directories(scans);
  const fs::path scan = s_scans->path() / "scans" / "s1.jpg";
  // A trailing space, a comma and a newline make a name unusable in a result file; plain s.jpg is
  // fine.
  for (const char* name : {"s.jpg", "s.jpg ", "山田,太郎.jpg", "two\nlines.jpg"}) fs::copy_file(scan, scans / name);
  EXPECT_EQ(runCli(read("", "names") + " " + quoted(scans)), 2);
  EXPECT_EQ(out(), "");
  const std::vector<std::string> told = linesOf(err());
  const auto listed = [&](const fs::path& name) { return std::find(told.begin(), told.end(), name.string()) != told.end(); };
  EXPECT_NE(err().find("ファイル名にカンマ・改行・前後の空白が含まれているため処理できません"), std::string::npos) << err();
  // All bad names are listed together, the newline shown as [改行].
  EXPECT_TRUE(listed(scans / "s.jpg ") && listed(scans / "山田,太郎.jpg") && listed(scans / "two[改行]lines.jpg"))
      << err();
  EXPECT_FALSE(listed(scans / "s.jpg"));
}

// Two classes whose scans are both called s.jpg, drawn on a sheet with image areas; the layout.
fs::path twoClassesWithOneScanName(const TempDir& dir) {
  for (const char* group : {"1組", "2組"}) {
    omr::sheetgen::GeneratorOptions options;
    options.sheet.questions = 4;
    options.sheet.imageAreas = true;
    // The seed comes from the group name's first byte, so each class draws different answers.
    options.seed = group[0] == '1' ? 1u : 2u;
    options.outDir = dir / group;
    options.name = "s";
    fs::create_directories(options.outDir);
    const auto files = omr::sheetgen::writeSheetFiles(options);
    EXPECT_TRUE(files);
    // An empty path tells the caller that generation failed; the EXPECT above has already recorded
    // the failure.
    if (!files) return {};
    // The second class's layout replaces the first's on areas.ini.
    fs::rename(files->layout, dir / "areas.ini");
    fs::remove(files->expected);
  }
  return dir / "areas.ini";
}

TEST_F(OmrexCli, ScansSharingABaseNameKeepCutOutsOfTheirOwn) {
  const fs::path layout = twoClassesWithOneScanName(m_dir);
  fs::create_directories(m_dir / "cut");
  ASSERT_EQ(runCli("read --layout " + quoted(layout) + " --cutouts " + quoted(m_dir / "cut") + " --out " +
                   quoted(m_dir / "both") + " " + quoted(m_dir / "1組") + " " + quoted(m_dir / "2組")),
            0)
      << err();
  // The second class's s.jpg writes its own cut-outs instead of replacing the first's.
  for (const char* cutOut : {"s_000.jpg", "s_001.jpg", "s-2_000.jpg", "s-2_001.jpg"}) {
    // The second scan named s gets the suffix -2 on its cut-outs.
    EXPECT_GT(sizeOf(m_dir / "cut" / cutOut).first, 0) << cutOut;
  }
  // .value() throws if the page cannot be converted from CP932, which fails the test.
  const std::string page = omr::platform::cp932ToUtf8(TempDir::read(m_dir / "cut" / "index_000.html")).value();
  EXPECT_NE(page.find("<img src=\"s_000.jpg\"/>"), std::string::npos);
  EXPECT_NE(page.find("<img src=\"s-2_000.jpg\"/>"), std::string::npos);
}

class OmrexCliWithTools : public OmrexCli {
 protected:
  void SetUp() override {
    // Tests that need outside tools are skipped when one is missing.
    if (const std::string missing = missingOutsideTool(); !missing.empty()) {
      GTEST_SKIP() << missing << " is not installed (scripts/setup installs it)";
    }
  }
  fs::path scan(int sheet) const { return s_scans->path() / "scans" / ("s" + std::to_string(sheet) + ".jpg"); }
};

TEST_F(OmrexCliWithTools, Pdf2jpgPrintsTheJpegsOfEveryPage) {
  const fs::path pdf = m_dir / "two sheets.pdf";
  ASSERT_EQ(std::system(("img2pdf " + quoted(scan(1)) + " " + quoted(scan(2)) + " -o " + quoted(pdf)).c_str()), 0);
  // The user's own files, named like pages of the PDF, are neither converted, removed nor listed.
  fs::create_directories(m_dir / "jpegs");
  // These files are named like pages of the PDF, to check they are neither converted, removed nor
  // listed.
  const fs::path userRaw = m_dir.write("jpegs/my two sheets-1.pbm", "P1\n1 1\n0\n");
  const fs::path userJpeg = m_dir.write("jpegs/two sheets-old.jpg", TempDir::read(scan(3)));
  ASSERT_EQ(runCli("pdf2jpg " + quoted(pdf) + " --out " + quoted(m_dir / "jpegs")), 0) << err();
  const std::vector<std::string> printed = linesOf(out());
  ASSERT_EQ(printed, (std::vector<std::string>{(m_dir / "jpegs" / "two sheets-000.jpg").string(),
                                               (m_dir / "jpegs" / "two sheets-001.jpg").string()}));
  for (const std::string& jpeg : printed) EXPECT_EQ(sizeOf(jpeg), sizeOf(scan(1))) << jpeg;
  EXPECT_EQ(TempDir::read(userRaw), "P1\n1 1\n0\n");
  EXPECT_EQ(TempDir::read(userJpeg), TempDir::read(scan(3)));
  // Four entries: the two pages and the two user files.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "jpegs"), fs::directory_iterator()), 4)
      << "the two pages beside the user's files, no work folder left";

  ASSERT_EQ(runCli("pdf2jpg " + quoted(pdf) + " --out " + quoted(m_dir / "turned") + " --rotate 90"), 0) << err();
  const std::vector<std::string> turned = linesOf(out());
  ASSERT_EQ(turned.size(), 2u);
  // Rotated pages come out with a .jpeg extension, not .jpg.
  EXPECT_EQ(turned[0], (m_dir / "turned" / "two sheets-000.jpeg").string());
  const auto [width, height] = sizeOf(scan(1));
  // A quarter turn swaps width and height.
  EXPECT_EQ(sizeOf(turned[0]), std::pair(height, width));
}

TEST_F(OmrexCliWithTools, RotateTurnsEachImageIntoTheOutputFolder) {
  ASSERT_EQ(runCli("rotate " + quoted(scan(1)) + " --out " + quoted(m_dir / "r") + " --angle 90"), 0) << err();
  const fs::path turned = m_dir / "r" / "s1-R.jpg";
  EXPECT_EQ(out(), turned.string() + "\n");
  const auto [width, height] = sizeOf(scan(1));
  // The scan must not be square, or the swap could not be seen.
  ASSERT_NE(width, height);
  EXPECT_EQ(sizeOf(turned), std::pair(height, width));

  // A word as the angle is refused.
  EXPECT_EQ(runCli("rotate " + quoted(scan(1)) + " --out " + quoted(m_dir / "r") + " --angle right"), 2);
  EXPECT_NE(err().find("--angle needs a whole number of degrees"), std::string::npos);
  EXPECT_EQ(runCli("rotate " + quoted(scan(1)) + " --out " + quoted(m_dir / "r")), 2) << "no angle";
  // A missing PDF makes nothing, which counts as a failed run (1), not a refusal.
  EXPECT_EQ(runCli("pdf2jpg " + quoted(m_dir / "none.pdf") + " --out " + quoted(m_dir / "r")), 1) << "nothing made";
}

TEST_F(OmrexCliWithTools, ReturnImagesAndTheirPdfAndCopiesUnderNewNames) {
  // Pattern "0,--x" means the scan name followed by the literal "--x"; with prefix p, s1 is copied
  // as ps1--x.jpg.
  const std::string options = "--key " + quoted(keyOfSheet(0)) + " --return-images --rename 0,--x --rename-to " +
                              quoted(m_dir / "named") + " --prefix p";
  ASSERT_EQ(runCli(read(options, "class")), 0) << err();
  const fs::path returned = m_dir / "class-返却";
  for (int sheet = 1; sheet <= kSheets; ++sheet) {
    const std::string name = "s" + std::to_string(sheet);
    // A return image is about 0.3 of the scan's width, within 1 pixel.
    EXPECT_NEAR(sizeOf(returned / (name + ".jpg")).first, sizeOf(scan(sheet)).first * 0.3, 1) << name;
    EXPECT_EQ(TempDir::read(m_dir / "named" / ("p" + name + "--x.jpg")), TempDir::read(scan(sheet)));
    EXPECT_EQ(TempDir::read(m_dir / "named" / "class-返却" / ("p" + name + "--x.jpg")),
              TempDir::read(returned / (name + ".jpg")));
    EXPECT_TRUE(fs::exists(m_dir / "named" / "class-返却" / ("p" + name + "--x.jpg.pdf")));
  }
  // The bound PDF has one page per sheet.
  EXPECT_NE(outputOf("pdfinfo " + quoted(returned / "class.pdf")).find("Pages:           5\n"), std::string::npos);
  EXPECT_NE(out().find("wrote " + (returned / "class.pdf").string() + "\n"), std::string::npos) << out();
  // The log in the rename folder holds one line per copied scan.
  EXPECT_EQ(linesOf(TempDir::read(m_dir / "named" / "log.txt")).size(), std::size_t{kSheets});
}

TEST_F(OmrexCliWithTools, ScansSharingABaseNameKeepReturnImagesOfTheirOwn) {
  const fs::path layout = twoClassesWithOneScanName(m_dir);
  ASSERT_EQ(runCli("read --layout " + quoted(layout) + " --return-images --rename 0 --rename-to " +
                   quoted(m_dir / "named") + " --out " + quoted(m_dir / "both") + " " + quoted(m_dir / "1組") + " " +
                   quoted(m_dir / "2組")),
            0)
      << err();
  const fs::path returned = m_dir / "both-返却";
  EXPECT_NE(out().find("wrote " + (returned / "s.jpg").string() + "\n"), std::string::npos) << out();
  // The second class's scan gets its own return image, s-2.jpg, instead of replacing s.jpg.
  EXPECT_NE(out().find("wrote " + (returned / "s-2.jpg").string() + "\n"), std::string::npos) << out();
  EXPECT_GT(sizeOf(returned / "s-2.jpg").first, 0);
  // Copies named by the scan's name (column 0) keep the two apart as well.
  EXPECT_EQ(TempDir::read(m_dir / "named" / "s-2.jpg"), TempDir::read(m_dir / "2組" / "s.jpg"));
  EXPECT_TRUE(fs::exists(m_dir / "named" / "both-返却" / "s-2.jpg"));
}

// A full disk, played by stand-in tools found first on PATH: the converter writes a few bytes of
// each image and exits with 0, the binder an empty PDF. Nothing of them is reported written or
// left in the folder, the reasons are told, and the run fails.
TEST_F(OmrexCli, ReturnImagesCutShortByAFullDiskFailTheRun) {
  const fs::path tools = m_dir / "tools";
  fs::create_directories(tools);
  m_dir.write("tools/convert", "#!/bin/sh\neval \"dst=\\${$#}\"; printf '\\377\\330\\377' > \"$dst\"\n");
  m_dir.write("tools/img2pdf", "#!/bin/sh\nfor a in \"$@\"; do [ \"$p\" = -o ] && : > \"$a\"; p=$a; done\n");
  fs::permissions(tools / "convert", fs::perms::owner_all);
  fs::permissions(tools / "img2pdf", fs::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (tools.string() + ":" + path).c_str(), 1);
  const int code = runCli(read("--key " + quoted(keyOfSheet(0)) + " --return-images", "full"));
  setenv("PATH", path.c_str(), 1);

  // The run fails with 1, even though both tools exited 0.
  EXPECT_EQ(code, 1) << err();
  EXPECT_EQ(out().find("返却"), std::string::npos) << out();
  EXPECT_NE(err().find("返却画像を作成できませんでした。\n" + (s_scans->path() / "scans" / "s1.jpg").string() + ": "), std::string::npos) << err();
  EXPECT_NE(err().find("full.pdf: "), std::string::npos) << err();
  // Truncated images and the empty PDF are all removed from the return folder.
  EXPECT_TRUE(fs::is_empty(m_dir / "full-返却"));
}

TEST_F(OmrexCli, RenameNamesCopiesByReadingsAndStopsAtAColumnOutsideTheTable) {
  // The full-width comma separates the pattern like ','; each copy is named by column 1's reading
  // followed by the scan name, e.g. "3s1.jpg" when the first answer read 3.
  ASSERT_EQ(runCli(read("--rename 1，0 --rename-to " + quoted(m_dir / "named"), "plain")), 0) << err();
  const std::vector<std::string> rows = csvLines(m_dir / "plain-読取値.csv");
  for (int sheet = 1; sheet <= kSheets; ++sheet) {
    std::istringstream row(rows[static_cast<std::size_t>(3 + sheet)]);
    std::string first;
    std::getline(row, first, ',');
    // The second getline yields column 1, the first answer.
    std::getline(row, first, ',');
    const fs::path copy = m_dir / "named" / (first + "s" + std::to_string(sheet) + ".jpg");
    EXPECT_EQ(TempDir::read(copy), TempDir::read(s_scans->path() / "scans" / ("s" + std::to_string(sheet) + ".jpg")))
        << copy;
  }
  EXPECT_FALSE(fs::exists(m_dir / "plain-採点値.csv")) << "renaming needs no score file";

  // --overwrite is needed because the plain- files already exist. Column 99 lies outside the
  // table, so the renaming fails (1) after the read.
  EXPECT_EQ(runCli(read("--overwrite --rename 99 --rename-to " + quoted(m_dir / "bad"), "plain")), 1);
  EXPECT_NE(err().find("「読取値の列番号」を正しく指定してください"), std::string::npos) << err();
  // --rename without --rename-to is refused before reading.
  EXPECT_EQ(runCli(read("--rename 1", "x")), 2);
  EXPECT_NE(err().find("--rename needs a pattern and --rename-to DIR"), std::string::npos);
}

}  // namespace
