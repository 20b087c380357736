// omrex-cli on a folder of generated sheets: the reading file matches what was written on the
// sheets, and reading with two workers gives the same bytes as with one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "omr/platform/CodePage.h"
#include "omr/sheetgen/Generator.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int runCli(const std::string& arguments, const fs::path& dir) {
  const std::string command = "OMR_REGISTRY_FILE='" + (dir / "registry").string() + "' '" + OMREX_CLI + "' " +
                              arguments + " > '" + (dir / "out.txt").string() + "' 2> '" +
                              (dir / "err.txt").string() + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class OmrexCli : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("omr-cli-" + std::to_string(::getpid()));
    fs::create_directories(m_dir / "scans");
    for (int i = 1; i <= 5; ++i) {
      omr::sheetgen::GeneratorOptions options;
      options.sheet.questions = 12;
      options.sheet.choices = 5;
      options.seed = static_cast<std::uint32_t>(i);
      options.outDir = m_dir / "scans";
      options.name = "s" + std::to_string(i);
      auto generated = omr::sheetgen::generateSheet(options);
      ASSERT_TRUE(generated);
      auto files = omr::sheetgen::writeSheetFiles(options);
      ASSERT_TRUE(files);
      m_expected.push_back(generated->answers);
      fs::rename(files->layout, m_dir / "layout.ini");
      fs::remove(files->expected);
    }
  }
  void TearDown() override { fs::remove_all(m_dir); }

  fs::path m_dir;
  std::vector<std::vector<omr::sheetgen::AnswerSpec>> m_expected;
};

TEST_F(OmrexCli, ReadsAFolderIntoAReadingFileTheSameWithOneOrTwoWorkers) {
  const std::string common = "read --layout '" + (m_dir / "layout.ini").string() + "' ";
  ASSERT_EQ(runCli(common + "--jobs 1 --out '" + (m_dir / "one").string() + "' '" + (m_dir / "scans").string() + "'", m_dir), 0)
      << readAll(m_dir / "err.txt");
  ASSERT_EQ(runCli(common + "--jobs 2 --out '" + (m_dir / "two").string() + "' '" + (m_dir / "scans").string() + "'", m_dir), 0);
  const std::string one = readAll(m_dir / "one-読取値.csv");
  EXPECT_EQ(one, readAll(m_dir / "two-読取値.csv"));

  const auto text = omr::platform::cp932ToUtf8(one);
  ASSERT_TRUE(text);
  std::istringstream lines(*text);
  std::string line;
  std::vector<std::string> rows;
  while (std::getline(lines, line)) rows.push_back(line.substr(0, line.size() - 1));  // drop CR
  ASSERT_EQ(rows.size(), 4u + 5u);
  EXPECT_EQ(rows[0], "列番号,1,2,3,4,5,6,7,8,9,10,11,12");
  for (int sheet = 0; sheet < 5; ++sheet) {
    std::string expected = "s" + std::to_string(sheet + 1) + ".jpg";
    for (const auto& answer : m_expected[static_cast<std::size_t>(sheet)]) {
      expected += "," + std::to_string(omr::sheetgen::expectedChoice(answer, false));
    }
    EXPECT_EQ(rows[static_cast<std::size_t>(4 + sheet)], expected);
  }
}

TEST_F(OmrexCli, RefusesToOverwriteWithoutBeingAllowed) {
  std::ofstream(m_dir / "old-読取値.csv") << "old";
  const std::string args = "read --layout '" + (m_dir / "layout.ini").string() + "' --out '" +
                           (m_dir / "old").string() + "' '" + (m_dir / "scans").string() + "'";
  EXPECT_EQ(runCli(args, m_dir), 2);
  EXPECT_EQ(readAll(m_dir / "old-読取値.csv"), "old");
  EXPECT_NE(readAll(m_dir / "err.txt").find("は既に存在します。上書きしますか？"), std::string::npos);
  EXPECT_EQ(runCli(args + " --overwrite", m_dir), 0);
  EXPECT_NE(readAll(m_dir / "old-読取値.csv"), "old");
  EXPECT_EQ(runCli("read --layout '" + (m_dir / "none.ini").string() + "' --out x '" + (m_dir / "scans").string() + "'", m_dir), 2);
  EXPECT_NE(readAll(m_dir / "err.txt").find("マーク情報ファイルが存在しません："), std::string::npos);
}

}  // namespace
