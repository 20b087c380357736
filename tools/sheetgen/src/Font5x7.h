#pragma once
// A tiny built-in bitmap font for the labels printed on generated sheets: digits, upper- and
// lower-case letters, "-", "+", ":" and "±" (code '\x01'), each 5 x 7 cells.

#include <array>
#include <cstdint>
#include <string_view>

namespace omr::sheetgen::detail {

inline constexpr int kGlyphColumns = 5;
inline constexpr int kGlyphRows = 7;
inline constexpr int kGlyphAdvance = kGlyphColumns + 1;  // one blank column between glyphs
inline constexpr char kPlusMinus = '\x01';

// Seven rows of five bits, the leftmost cell in bit 4; all zero for characters the font
// lacks (they print as blanks).
std::array<std::uint8_t, kGlyphRows> glyph(char c);

// Width in pixels of a text printed with glyph cells of scale x scale pixels.
int textWidth(std::string_view text, int scale);

}  // namespace omr::sheetgen::detail
