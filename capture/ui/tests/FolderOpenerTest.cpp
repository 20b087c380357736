/*
 * Checks which command fileManagerCommand picks for each set of installed programs, using a fake
 * ProgramFinder instead of PATH.
 */
#include <gtest/gtest.h>

#include <set>

#include "omr/capture/ui/FolderOpener.h"
#include "omr/testing/TempDir.h"

namespace omr::capture::ui {
namespace {

using Command = std::vector<std::string>;

ProgramFinder installed(std::set<std::string> programs) {
  // The set is copied into the lambda, so the finder stays valid after this call returns.
  return [programs](const std::string& name) { return programs.count(name) > 0; };
}

TEST(FolderOpener, AnExistingFileIsSelectedInTheFileManager) {
  omr::testing::TempDir dir;
  const auto file = dir.write("scan0001.jpg", "x");
  // Both managers are installed; dolphin wins because it comes first in the order tried.
  EXPECT_EQ(fileManagerCommand(file, dir.path(), installed({"dolphin", "nemo"})),
            (Command{"dolphin", "--select", file.string()}));
  const Command viaBus = fileManagerCommand(file, dir.path(), installed({"dbus-send"}));
  ASSERT_FALSE(viaBus.empty());
  EXPECT_EQ(viaBus[0], "dbus-send");
  // Argument 6 is the item list holding the file's URI, built from its absolute path.
  EXPECT_EQ(viaBus[6], "array:string:file://" + file.string());
  // With nothing installed, the file's folder is opened.
  EXPECT_EQ(fileManagerCommand(file, dir.path(), installed({})),
            (Command{"xdg-open", dir.path().string()}));
}

TEST(FolderOpener, WithoutTheFileTheFolderIsShown) {
  omr::testing::TempDir dir;
  // A file that does not exist, or no file at all, falls back to the folder even when a selecting
  // manager is installed.
  EXPECT_EQ(fileManagerCommand(dir / "gone.jpg", "/scans", installed({"nautilus"})),
            (Command{"xdg-open", "/scans"}));
  EXPECT_EQ(fileManagerCommand("", "/scans", installed({"nautilus"})),
            (Command{"xdg-open", "/scans"}));
  // No file and no folder give an empty command.
  EXPECT_TRUE(fileManagerCommand("", "", installed({})).empty());
}

}  // namespace
}  // namespace omr::capture::ui
