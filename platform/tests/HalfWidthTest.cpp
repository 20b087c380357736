/*
 * Checks toHalfWidth against a table of inputs and their expected outputs. Full-width ASCII and
 * the ideographic space narrow to ASCII. Katakana narrow to half-width forms, with the voiced and
 * semi-voiced marks split off as separate characters. Text without a half-width form, already
 * narrow text, invalid bytes and the empty string all pass through unchanged. A second test sweeps
 * the katakana letters from ァ to ヴ in one string.
 */
#include "omr/platform/HalfWidth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace omr::platform {
namespace {

struct Case {
  const char* name;
  std::string input;
  std::string expected;
};

const std::vector<Case> kCases{
    {"full-width digits and separators", "１２３，４５、６", "123,45､6"},
    {"full-width ASCII range ends", "！～＼ＡＺａｚ", "!~\\AZaz"},
    {"ideographic space", "Ａ　Ｂ", "A B"},
    {"plain katakana", "アイウエオンヲッャ", "ｱｲｳｴｵﾝｦｯｬ"},
    {"voiced and semi-voiced letters split", "ガパヴボ", "ｶﾞﾊﾟｳﾞﾎﾞ"},
    {"katakana punctuation", "。「ー」・゛゜", "｡｢ｰ｣･ﾞﾟ"},
    {"typed quotes", "’”", "'\""},
    {"letters without a half-width form stay", "ヮヰヱヵヶ", "ヮヰヱヵヶ"},
    {"hiragana, kanji and other symbols stay", "あが氏名￥〜", "あが氏名￥〜"},
    {"already narrow text stays", "abc ｱｶﾞ 123", "abc ｱｶﾞ 123"},
    {"invalid bytes stay", "\xFF\xEF\xBC" "１\xE3", "\xFF\xEF\xBC" "1\xE3"},
    {"empty", "", ""},
};

TEST(HalfWidth, NarrowsAsTheClassicConversion) {
  for (const Case& c : kCases) {
    // Streaming the case name labels any failure with its row, since every row goes through this
    // one assertion.
    EXPECT_EQ(toHalfWidth(c.input), c.expected) << c.name;
  }
}

// Every full-width katakana letter from ァ to ヴ narrows to one or two half-width characters.
TEST(HalfWidth, EveryKatakanaWithAHalfWidthFormNarrows) {
  const std::string katakana =
      "ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツヅテデトド"
      "ナニヌネノハバパヒビピフブプヘベペホボポマミムメモャヤュユョヨラリルレロワヲンヴ";
  const std::string expected =
      "ｧｱｨｲｩｳｪｴｫｵｶｶﾞｷｷﾞｸｸﾞｹｹﾞｺｺﾞｻｻﾞｼｼﾞｽｽﾞｾｾﾞｿｿﾞﾀﾀﾞﾁﾁﾞｯﾂﾂﾞﾃﾃﾞﾄﾄﾞ"
      "ﾅﾆﾇﾈﾉﾊﾊﾞﾊﾟﾋﾋﾞﾋﾟﾌﾌﾞﾌﾟﾍﾍﾞﾍﾟﾎﾎﾞﾎﾟﾏﾐﾑﾒﾓｬﾔｭﾕｮﾖﾗﾘﾙﾚﾛﾜｦﾝｳﾞ";
  EXPECT_EQ(toHalfWidth(katakana), expected);
}

}  // namespace
}  // namespace omr::platform
