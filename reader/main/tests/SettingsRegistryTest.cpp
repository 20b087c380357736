/*
 * Tests the layer that reads, writes and deletes single values under the settings key, and the
 * compactText helper. Each fixture test gets a fresh TempRegistry, and its put writes straight
 * into the store, so values can be planted without going through readSetting or writeSetting. The
 * tests pin down five rules. A missing value differs from an empty one, and value names match
 * without regard to case. A value is cut at its first NUL, and a long value is cut to the
 * 1,023-byte buffer on a CP932 character boundary. A failed write names the value in its error.
 */
#include "omr/reader/SettingsRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "TempRegistry.h"
#include "omr/reader/CompactText.h"

namespace omr::reader {
namespace {

using ::testing::HasSubstr;
using testing::TempRegistry;

// Joins `times` copies of `piece`; zero times gives the empty string. The long-value cases use it
// to reach the buffer limit.
std::string repeat(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(CompactTextTest, RemovesOnlyNulLineEndsAndSpaces) {
  // The explicit length 8 keeps the NUL at index 4, which the C-string constructor would stop at.
  // Blanks, CR, LF and NUL all go, leaving "12".
  EXPECT_EQ(compactText(std::string(" 1\r\n\0 2 ", 8)), "12");
  EXPECT_EQ(compactText(" \r\n "), "");
  // Tabs and full-width spaces are not what a stray line end leaves behind; they stay.
  EXPECT_EQ(compactText("\ta\u3000b"), "\ta\u3000b");
}

// Each test owns its own temporary folder, so nothing stored in one test is seen by another.
class SettingsRegistryTest : public ::testing::Test {
 protected:
  TempRegistry m_registry;
};

TEST_F(SettingsRegistryTest, MissingKeyOrValueReadsAsNothingButEmptyValueAsEmpty) {
  const platform::RegistryStore store = m_registry.store();
  // At this point nothing has been stored, not even the key, and the read still gives nothing
  // rather than failing.
  EXPECT_EQ(readSetting(store, kSettingsKey, "ZeroColor"), std::nullopt);
  m_registry.put("Other", "x");
  EXPECT_EQ(readSetting(store, kSettingsKey, "ZeroColor"), std::nullopt);
  m_registry.put("ZeroColor", "");
  // "zerocolor" finds the value stored as "ZeroColor". A stored empty text reads back as "", not
  // as nothing.
  EXPECT_EQ(readSetting(store, kSettingsKey, "zerocolor"), "");
}

TEST_F(SettingsRegistryTest, WriteReadDeleteRoundTrip) {
  platform::RegistryStore store = m_registry.store();
  // Japanese text and a blank in the value must come back byte for byte.
  ASSERT_TRUE(writeSetting(store, kSettingsKey, "IniFile", "/home/u/シート 1.ini"));
  EXPECT_EQ(readSetting(store, kSettingsKey, "INIFILE"), "/home/u/シート 1.ini");
  ASSERT_TRUE(deleteSetting(store, kSettingsKey, "inifile"));
  EXPECT_EQ(readSetting(store, kSettingsKey, "IniFile"), std::nullopt);
  // Deleting a value that is already gone still reports success, so callers need not read before
  // deleting.
  EXPECT_TRUE(deleteSetting(store, kSettingsKey, "IniFile")) << "deleting nothing succeeds";
}

TEST_F(SettingsRegistryTest, ValueIsCutAtItsFirstNul) {
  // The length 12 keeps both embedded NULs; only the text before the first one is returned.
  m_registry.put("txtMultiMarked", std::string("2.0\0garbage\0", 12));
  EXPECT_EQ(readSetting(m_registry.store(), kSettingsKey, "txtMultiMarked"), "2.0");
}

// The buffer holds 1,024 CP932 bytes with the terminating NUL, so 1,023 bytes of text.
TEST_F(SettingsRegistryTest, LongValueIsCutToTheBufferOnACharacterBoundary) {
  const std::string kanji = "漢";   // 2 CP932 bytes, 3 UTF-8 bytes
  const std::string kana = "ｱ";     // half-width: 1 CP932 byte, 3 UTF-8 bytes
  const std::string emoji = "😀";  // not in CP932: counts as the one '?' byte it becomes
  struct Case {
    std::string stored;
    std::string expected;
  };
  // Traced in CP932 bytes. 511 kanji plus "ab" is 1,024 bytes, so "b" goes. "a" plus 511 kanji
  // fills exactly 1,023 bytes. 512 kanji alone would end the 1,023 bytes halfway through the last
  // kanji, so that kanji is dropped whole, leaving 1,022 bytes.
  const Case cases[] = {
      {repeat("a", 1023), repeat("a", 1023)},
      {repeat("a", 1024), repeat("a", 1023)},
      {repeat("a", 5000), repeat("a", 1023)},
      {repeat(kanji, 511) + "ab", repeat(kanji, 511) + "a"},
      {"a" + repeat(kanji, 512), "a" + repeat(kanji, 511)},  // never half a character
      {repeat(kanji, 512), repeat(kanji, 511)},
      {repeat(kana, 1023), repeat(kana, 1023)},
      {repeat(kana, 1024), repeat(kana, 1023)},
      {repeat(emoji, 1024), repeat(emoji, 1023)},
  };
  const platform::RegistryStore store = m_registry.store();
  for (const Case& c : cases) {
    // Each case overwrites the same value, and the store taken before the loop sees every new put.
    m_registry.put("IniFile", c.stored);
    const std::optional<std::string> read = readSetting(store, kSettingsKey, "IniFile");
    ASSERT_TRUE(read.has_value());
    // The sizes shown are UTF-8 bytes, which differ from the CP932 counts the cut is made on.
    EXPECT_EQ(*read, c.expected) << "stored " << c.stored.size() << " UTF-8 bytes, read "
                                 << read->size();
  }
}

TEST_F(SettingsRegistryTest, WriteFailureIsReportedWithTheValueName) {
  platform::RegistryStore store = m_registry.brokenStore();
  const platform::Status written = writeSetting(store, kSettingsKey, "ZeroColor", "150");
  ASSERT_FALSE(written);
  EXPECT_THAT(written.error().message, HasSubstr("ZeroColor"));
  // A store that cannot be opened reads as nothing rather than as an error.
  EXPECT_EQ(readSetting(store, kSettingsKey, "ZeroColor"), std::nullopt);
}

}  // namespace
}  // namespace omr::reader
