/*
 * Tests writeBackLayout on files on disk. It rewrites only keys the engine owns, such as the oval
 * size, the colour limits and the zero-mark rate, in a normalised form. Comments, other keys and
 * other sections are kept. A second write of the same state changes nothing. A read-only layout
 * keeps its content and inode. A writable one comes back with a new inode and its old mode, so it
 * is replaced rather than edited in place.
 */
#include "WriteBack.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "omr/testing/TempDir.h"
#include "omr/platform/Profile.h"

namespace omr::engine {
namespace {

TEST(WriteBack, StoresTheEngineOwnedKeysAndKeepsTheRest) {
  const omr::testing::TempDir dir;
  const std::string original =
      ";\r\n; comment\r\n[ZEROMARK]\r\nZEROMARK_RADIUS=15\r\nZEROMARK1_X=100\r\nZEROMARK1_Y=3000\r\n"
      "ZEROMARK2_X=2000\r\nZEROMARK2_Y=3000\r\nZEROMARK3_X=100\r\nZEROMARK3_Y=100\r\n"
      "ZEROMARK_RATE=0.500000\r\n\r\n[MARK]\r\nOVALMARK_WIDTH=37\r\nOVALMARK_HEIGHT=66\r\n"
      "MARK0=0,0,10,10,0\r\n\r\n[FEEDBACK]\r\nSCORE_X=5\r\n";
  const auto file = dir.write("layout.ini", original);
  EngineState state;
  loadLayoutInto(state, file.string());
  // This colour minimum appears in the file as written, and OVALMARK_COLOR_MAX is written with 200
  // though the original file lacks it.
  state.options.ovalColorMin = 100;  // as "set_markcolormin" leaves it
  ASSERT_TRUE(writeBackLayout(file.string(), state).ok());

  const std::string written = omr::testing::TempDir::read(file);
  EXPECT_NE(written.find("OVALMARK_WIDTH=36\r\n"), std::string::npos);
  EXPECT_NE(written.find("ZEROMARK_RATE=0.5\r\n"), std::string::npos);
  EXPECT_NE(written.find("; comment\r\n"), std::string::npos);
  EXPECT_NE(written.find("MARK0=0,0,10,10,0\r\n"), std::string::npos);
  EXPECT_NE(written.find("[FEEDBACK]\r\nSCORE_X=5\r\n"), std::string::npos);
  const platform::ProfileText reread = platform::ProfileText::load(file);
  EXPECT_EQ(reread.readInt("MARK", "OVALMARK_COLOR_MIN", 0), 100);
  EXPECT_EQ(reread.readInt("MARK", "OVALMARK_COLOR_MAX", 0), 200);
  EXPECT_EQ(reread.readInt("ZEROMARK", "ZEROMARK3_Y", 0), 100);

  // A second write-back of the same state changes nothing.
  ASSERT_TRUE(writeBackLayout(file.string(), state).ok());
  EXPECT_EQ(omr::testing::TempDir::read(file), written);
}

// A layout made read-only stays the very file it was (content, inode, so hard links too), also
// for the superuser; a writable one is rewritten with its mode.
TEST(WriteBack, SkipsReadOnlyLayoutsAndKeepsTheModeOfOthers) {
  const std::string original = "[MARK]\r\nOVALMARK_WIDTH=37\r\nMARK0=0,0,10,10,0\r\n";
  for (const mode_t mode : {0444, 0640}) {
    const omr::testing::TempDir dir;
    const auto file = dir.write("layout.ini", original);
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    EngineState state;
    loadLayoutInto(state, file.string());

    // Write-back reports success even when it skips a read-only file, so a caller cannot tell the
    // two outcomes apart.
    EXPECT_TRUE(writeBackLayout(file.string(), state).ok()) << std::oct << mode;

    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, mode);
    const bool rewritten = omr::testing::TempDir::read(file) != original;
    EXPECT_EQ(rewritten, mode == 0640) << std::oct << mode;
    // The inode changes only for the writable file, which shows it was replaced by a new file.
    EXPECT_EQ(after.st_ino == before.st_ino, mode == 0444) << std::oct << mode;
  }
}

}  // namespace
}  // namespace omr::engine
