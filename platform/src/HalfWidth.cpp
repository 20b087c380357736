#include "omr/platform/HalfWidth.h"

#include <array>
#include <optional>

namespace omr::platform {
namespace {

// Full-width ASCII U+FF01..U+FF5E sits at a fixed distance from ASCII 0x21..0x7E.
constexpr char32_t kFullWidthAsciiFirst = 0xFF01;
constexpr char32_t kFullWidthAsciiLast = 0xFF5E;
constexpr char32_t kFullWidthToAsciiOffset = 0xFF01 - 0x21;

// Katakana U+30A1 (ァ) .. U+30F6 (ヶ), in code point order. An empty entry has no half-width
// form and stays as it is: ヮ, ヰ, ヱ, ヵ and ヶ, which half-width katakana lacks.
constexpr char32_t kKatakanaFirst = 0x30A1;
constexpr std::array<std::string_view, 0x30F6 - 0x30A1 + 1> kKatakana{
    "ｧ", "ｱ", "ｨ", "ｲ", "ｩ", "ｳ", "ｪ", "ｴ", "ｫ", "ｵ",                  // ァ..オ
    "ｶ", "ｶﾞ", "ｷ", "ｷﾞ", "ｸ", "ｸﾞ", "ｹ", "ｹﾞ", "ｺ", "ｺﾞ",             // カ..ゴ
    "ｻ", "ｻﾞ", "ｼ", "ｼﾞ", "ｽ", "ｽﾞ", "ｾ", "ｾﾞ", "ｿ", "ｿﾞ",             // サ..ゾ
    "ﾀ", "ﾀﾞ", "ﾁ", "ﾁﾞ", "ｯ", "ﾂ", "ﾂﾞ", "ﾃ", "ﾃﾞ", "ﾄ", "ﾄﾞ",        // タ..ド
    "ﾅ", "ﾆ", "ﾇ", "ﾈ", "ﾉ",                                         // ナ..ノ
    "ﾊ", "ﾊﾞ", "ﾊﾟ", "ﾋ", "ﾋﾞ", "ﾋﾟ", "ﾌ", "ﾌﾞ", "ﾌﾟ",                   // ハ..プ
    "ﾍ", "ﾍﾞ", "ﾍﾟ", "ﾎ", "ﾎﾞ", "ﾎﾟ",                                  // ヘ..ポ
    "ﾏ", "ﾐ", "ﾑ", "ﾒ", "ﾓ",                                         // マ..モ
    "ｬ", "ﾔ", "ｭ", "ﾕ", "ｮ", "ﾖ",                                     // ャ..ヨ
    "ﾗ", "ﾘ", "ﾙ", "ﾚ", "ﾛ",                                         // ラ..ロ
    "", "ﾜ", "", "", "ｦ", "ﾝ", "ｳﾞ", "", "",                           // ヮ..ヶ
};

struct Narrowing {
  char32_t from;
  std::string_view to;
};

// Punctuation and sound marks that have a half-width form; also the typographic quotes a
// Japanese input method types for ' and ", which narrowing turns back into ASCII.
constexpr std::array kPunctuation{
    Narrowing{0x3000, " "},   // IDEOGRAPHIC SPACE
    Narrowing{0x3001, "､"},   // 、
    Narrowing{0x3002, "｡"},   // 。
    Narrowing{0x300C, "｢"},   // 「
    Narrowing{0x300D, "｣"},   // 」
    Narrowing{0x3099, "ﾞ"},   // combining voiced sound mark
    Narrowing{0x309A, "ﾟ"},   // combining semi-voiced sound mark
    Narrowing{0x309B, "ﾞ"},   // ゛
    Narrowing{0x309C, "ﾟ"},   // ゜
    Narrowing{0x30FB, "･"},   // ・
    Narrowing{0x30FC, "ｰ"},   // ー
    Narrowing{0x2019, "'"},   // ’
    Narrowing{0x201D, "\""},  // ”
};

std::optional<std::string_view> narrowingOf(char32_t codePoint) {
  if (codePoint >= kFullWidthAsciiFirst && codePoint <= kFullWidthAsciiLast) {
    static constexpr auto kAscii = [] {
      std::array<char, kFullWidthAsciiLast - kFullWidthAsciiFirst + 1> ascii{};
      for (std::size_t i = 0; i < ascii.size(); ++i) {
        ascii[i] = static_cast<char>(kFullWidthAsciiFirst - kFullWidthToAsciiOffset + i);
      }
      return ascii;
    }();
    return std::string_view(&kAscii[codePoint - kFullWidthAsciiFirst], 1);
  }
  if (codePoint >= kKatakanaFirst && codePoint - kKatakanaFirst < kKatakana.size()) {
    const std::string_view narrow = kKatakana[codePoint - kKatakanaFirst];
    if (!narrow.empty()) return narrow;
    return std::nullopt;
  }
  for (const Narrowing& entry : kPunctuation) {
    if (entry.from == codePoint) return entry.to;
  }
  return std::nullopt;
}

// Every character narrowed here is a three-byte UTF-8 sequence; returns its code point, or
// nothing when `text` at `pos` is anything else (which is then copied unchanged).
std::optional<char32_t> threeByteCodePoint(std::string_view text, std::size_t pos) {
  if (pos + 2 >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[pos]);
  const auto second = static_cast<unsigned char>(text[pos + 1]);
  const auto third = static_cast<unsigned char>(text[pos + 2]);
  if ((lead & 0xF0) != 0xE0 || (second & 0xC0) != 0x80 || (third & 0xC0) != 0x80) {
    return std::nullopt;
  }
  return static_cast<char32_t>(((lead & 0x0Fu) << 12) | ((second & 0x3Fu) << 6) |
                               (third & 0x3Fu));
}

}  // namespace

std::string toHalfWidth(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<char32_t> codePoint = threeByteCodePoint(utf8, pos);
    const std::optional<std::string_view> narrow =
        codePoint ? narrowingOf(*codePoint) : std::nullopt;
    if (narrow) {
      out += *narrow;
      pos += 3;
    } else {
      out += utf8[pos++];
    }
  }
  return out;
}

}  // namespace omr::platform
