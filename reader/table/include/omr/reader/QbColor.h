#pragma once
// Cell colours of the result table: the sixteen classic console colours, by their QBColor
// numbers, which the result files and the judgement rules name.

#include <cstdint>

namespace omr::reader {

enum class QbColor : std::uint8_t {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  White = 7,
  Grey = 8,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  BrightWhite = 15,
};

// 0xRRGGBB of the colour as the windows paint it.
std::uint32_t qbColorRgb(QbColor color);

}  // namespace omr::reader
