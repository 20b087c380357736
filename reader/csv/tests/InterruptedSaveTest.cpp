// A save that dies half-way leaves the file it was replacing whole. The child process is held to
// a file size below the new file's, so the kernel stops it in the middle of writing: with the
// default action of SIGXFSZ it is killed there; with the signal ignored the write fails instead.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SmallTable.h"
#include "omr/reader/ResultSaving.h"
#include "omr/testing/TempDir.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;
using omr::testing::TempDir;

constexpr rlim_t kChildFileSizeLimit = 16 * 1024;
constexpr int kSheets = 2000;  // about 200 KB of readings
constexpr int kSaveFailedExit = 3;

ResultTables largeTable() {
  std::vector<std::vector<std::string>> rows{{""}, {"正答入力"}, {"配点入力"}, {"集計入力"}};
  for (int q = 1; q <= 50; ++q) {
    rows[0].push_back(std::to_string(q));
    for (int r = 1; r <= 3; ++r) rows[static_cast<std::size_t>(r)].emplace_back();
  }
  for (int s = 0; s < kSheets; ++s) {
    std::vector<std::string> row{"sheet" + std::to_string(s) + ".jpg"};
    for (int q = 1; q <= 50; ++q) row.push_back(std::to_string((s + q) % 10));
    rows.push_back(std::move(row));
  }
  return testing::tableOfRows(rows, std::vector<std::string>(50, "0"));
}

// The wait status of a child that saves the reading file under the size limit.
int saveInChild(const SaveTarget& target, bool ignoreSizeSignal) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (ignoreSizeSignal) ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kChildFileSizeLimit, kChildFileSizeLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ResultTables tables = largeTable();
    testing::ScriptedPrompts prompts;
    const platform::Status saved = saveReadingFile(target, tables, Settings{}, prompts);
    ::_exit(saved ? 0 : kSaveFailedExit);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(InterruptedSave, KillingTheWriterLeavesTheOldFileWhole) {
  TempDir dir;
  const SaveTarget target{dir.path(), "big", {}};
  const fs::path file = target.fileFor(ResultFile::Reading);
  dir.write("big-読取値.csv", "old readings\r\n");

  const int killed = saveInChild(target, false);
  ASSERT_TRUE(WIFSIGNALED(killed));
  EXPECT_EQ(WTERMSIG(killed), SIGXFSZ);
  EXPECT_EQ(TempDir::read(file), "old readings\r\n");

  const auto filesInFolder = [&] { return std::distance(fs::directory_iterator(dir.path()), {}); };
  const auto before = filesInFolder();  // the killed writer could not remove its temporary file
  const int failed = saveInChild(target, true);
  ASSERT_TRUE(WIFEXITED(failed));
  EXPECT_EQ(WEXITSTATUS(failed), kSaveFailedExit);
  EXPECT_EQ(TempDir::read(file), "old readings\r\n");
  EXPECT_EQ(filesInFolder(), before) << "a failed write removes its temporary file";

  // Without the limit the same save goes through, and is larger than the limit.
  ResultTables tables = largeTable();
  testing::ScriptedPrompts prompts;
  ASSERT_TRUE(saveReadingFile(target, tables, Settings{}, prompts));
  EXPECT_GT(fs::file_size(file), kChildFileSizeLimit);
}

}  // namespace
}  // namespace omr::reader
