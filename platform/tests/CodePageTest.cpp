#include "omr/platform/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace omr::platform {
namespace {

struct Mapping {
  const char* name;
  std::string cp932;
  std::string utf8;
};

// Characters whose Unicode form differs between converters; these are the ones Windows uses.
const std::vector<Mapping> kWindowsMappings{
    {"ascii backslash and tilde stay ASCII", "a\\~", "a\\~"},
    {"0x8160 is FULLWIDTH TILDE", "\x81\x60", "～"},
    {"0x815F is FULLWIDTH REVERSE SOLIDUS", "\x81\x5F", "＼"},
    {"0x817C is FULLWIDTH HYPHEN-MINUS", "\x81\x7C", "－"},
    {"0x8161 is PARALLEL TO", "\x81\x61", "∥"},
    {"0x8191 is FULLWIDTH CENT", "\x81\x91", "￠"},
    {"0x8192 is FULLWIDTH POUND", "\x81\x92", "￡"},
    {"0x81CA is FULLWIDTH NOT", "\x81\xCA", "￢"},
    {"half-width katakana", "\xA1\xB1\xDE\xDF", "｡ｱﾞﾟ"},
    {"JIS level 1 and 2", "\x8E\x81\x96\xBC", "氏名"},
    {"NEC special characters", "\x87\x40\x87\x8A\x87\x54", "①㈱Ⅰ"},
    {"IBM extension", "\xFB\xFC\xFA\x40\xFA\x5C", "髙ⅰ纊"},
    {"user-defined area", "\xF0\x40", "\xEE\x80\x80"},
};

TEST(CodePage, DecodesAndEncodesAsWindows) {
  for (const Mapping& mapping : kWindowsMappings) {
    SCOPED_TRACE(mapping.name);
    Result<std::string> utf8 = cp932ToUtf8(mapping.cp932);
    ASSERT_TRUE(utf8.ok()) << utf8.error().message;
    EXPECT_EQ(*utf8, mapping.utf8);
    Result<std::string> cp932 = utf8ToCp932(mapping.utf8);
    ASSERT_TRUE(cp932.ok()) << cp932.error().message;
    EXPECT_EQ(*cp932, mapping.cp932);
  }
}

// Characters that have no code of their own and are written as a look-alike, as Windows' best
// fit does; also the duplicates of the NEC and IBM sets, which encode to one preferred code.
TEST(CodePage, EncodesLookAlikesToTheWindowsCode) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"〜", "\x81\x60"},  // WAVE DASH
      {"−", "\x81\x7C"},   // MINUS SIGN
      {"‖", "\x81\x61"},   // DOUBLE VERTICAL LINE
      {"—", "\x81\x5C"},   // EM DASH
      {"¢£¬", "\x81\x91\x81\x92\x81\xCA"},
      {"∵≒", "\x81\xE6\x81\xE0"},  // also in the NEC row 13, Windows picks row 1
      {"ⅰ¬", "\xFA\x40\x81\xCA"},
  };
  for (const auto& [utf8, cp932] : cases) {
    Result<std::string> encoded = utf8ToCp932(utf8);
    ASSERT_TRUE(encoded.ok()) << utf8 << ": " << encoded.error().message;
    EXPECT_EQ(*encoded, cp932) << utf8;
  }
}

bool isLeadByte(int byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Every double-byte code that decodes must encode to a code for the same character: the exact
// code, except for the duplicated NEC/IBM characters, which all sit in a few known rows.
TEST(CodePage, EveryDoubleByteCharacterRoundTrips) {
  int decoded = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!isLeadByte(lead)) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      Result<std::string> utf8 = cp932ToUtf8(code);
      if (!utf8.ok()) continue;
      ++decoded;
      Result<std::string> back = utf8ToCp932(*utf8);
      ASSERT_TRUE(back.ok()) << std::hex << lead << trail;
      if (*back == code) continue;
      const bool duplicateRow = lead == 0x87 || lead == 0xED || lead == 0xEE || lead >= 0xFA;
      EXPECT_TRUE(duplicateRow) << std::hex << lead << trail;
      EXPECT_EQ(cp932ToUtf8(*back).value(), *utf8) << std::hex << lead << trail;
    }
  }
  // JIS X 0208 (6879) + NEC row 13 (83) + NEC-selected IBM (374) + IBM (388) + user area (1880).
  EXPECT_EQ(decoded, 6879 + 83 + 374 + 388 + 1880);
}

TEST(CodePage, RejectsBytesThatAreNotCp932NamingTheOffset) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"ab\x80", "offset 2"},           // single byte without a character
      {"abc\xFD", "offset 3"},          // above the last lead byte
      {"a\x85\x40", "offset 1"},        // unassigned double-byte code
      {"abcd\x81", "offset 4"},         // lead byte cut off at the end
      {"\x81\x20", "offset 0"},         // lead byte followed by a blank
  };
  for (const auto& [cp932, offset] : cases) {
    Result<std::string> utf8 = cp932ToUtf8(cp932);
    ASSERT_FALSE(utf8.ok()) << offset;
    EXPECT_NE(utf8.error().message.find(offset), std::string::npos) << utf8.error().message;
  }
}

TEST(CodePage, LossyDecodingReplacesOnlyTheBadBytes) {
  EXPECT_EQ(cp932ToUtf8Lossy("a\x80" "b"), "a\uFFFDb");
  EXPECT_EQ(cp932ToUtf8Lossy("\x85\x40" "x"), "\uFFFDx");     // the pair is one bad character
  EXPECT_EQ(cp932ToUtf8Lossy("k=\x81\r\nx"), "k=\uFFFD\r\nx");  // the line end survives
  EXPECT_EQ(cp932ToUtf8Lossy("\x82\xA0\xFF"), "あ\uFFFD");
  EXPECT_EQ(cp932ToUtf8Lossy(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(CodePage, RejectsTextCp932CannotHold) {
  Result<std::string> emoji = utf8ToCp932("ab😀");
  ASSERT_FALSE(emoji.ok());
  EXPECT_NE(emoji.error().message.find("U+1F600"), std::string::npos) << emoji.error().message;
  EXPECT_NE(emoji.error().message.find("offset 2"), std::string::npos) << emoji.error().message;

  Result<std::string> invalid = utf8ToCp932("abc\xE3\x81");
  ASSERT_FALSE(invalid.ok());
  EXPECT_NE(invalid.error().message.find("offset 3"), std::string::npos)
      << invalid.error().message;

  EXPECT_FALSE(utf8ToCp932("\xC0\xAF").ok());  // overlong "/"
  EXPECT_EQ(utf8ToCp932Lossy("a😀b€\xFF"), "a?b??");
  EXPECT_EQ(utf8ToCp932Lossy("氏\xE5名"), "\x8E\x81?\x96\xBC");
}

TEST(CodePage, Utf16HandlesSurrogatePairs) {
  EXPECT_EQ(utf8ToUtf16("a氏😀"), u"a氏\U0001F600");
  EXPECT_EQ(utf16ToUtf8(u"a氏\U0001F600"), "a氏😀");
  EXPECT_EQ(utf8ToUtf16("\xF4\x8F\xBF\xBF"), u"\U0010FFFF");
}

TEST(CodePage, Utf16ReplacesInvalidSequences) {
  EXPECT_EQ(utf16ToUtf8(std::u16string{u'a', 0xD83D, u'b'}), "a\uFFFDb");  // lone high
  EXPECT_EQ(utf16ToUtf8(std::u16string{0xDE00, u'a'}), "\uFFFDa");          // lone low
  EXPECT_EQ(utf16ToUtf8(std::u16string{u'a', 0xD83D}), "a\uFFFD");          // cut at the end
  EXPECT_EQ(utf8ToUtf16("a\xE3\x81" "b"), u"a\uFFFDb");       // truncated: one replacement
  EXPECT_EQ(utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
  EXPECT_EQ(utf8ToUtf16("\xF4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD");  // above U+10FFFF
  EXPECT_EQ(utf8ToUtf16("\xC0\x80"), u"\uFFFD\uFFFD");                // overlong NUL
}

// A CSV export is converted in one go; this must stay linear and exact for megabytes of text,
// also when every other byte is garbage.
TEST(CodePage, ConvertsLargeTextsWhole) {
  std::string csv;
  while (csv.size() < (1u << 20)) csv += "\x8E\x81\x96\xBC,\xB1\xB2,123,\x81\x60\r\n";
  Result<std::string> utf8 = cp932ToUtf8(csv);
  ASSERT_TRUE(utf8.ok());
  EXPECT_EQ(utf8ToCp932(*utf8).value(), csv);

  std::string garbage;
  for (int i = 0; i < (1 << 20); ++i) garbage += (i % 2 != 0) ? 'a' : '\x80';
  EXPECT_EQ(cp932ToUtf8Lossy(garbage).size(), garbage.size() / 2 * 4);
}

TEST(CodePage, ConvertsOnSeveralThreadsAtOnce) {
  constexpr int kThreads = 4;
  std::vector<std::thread> threads;
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < 2000; ++i) {
        const std::string text = "氏名" + std::to_string(i * kThreads + t) + "～ｱ";
        if (cp932ToUtf8(utf8ToCp932(text).value()).value() != text) ++failures[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace omr::platform
