#pragma once
// Drawing primitives on a page: everything is printed by multiplying the paper with the ink,
// so overlapping ink and pencil darken each other as on paper. Shapes are anti-aliased by
// their pixel coverage.

#include <cstdint>
#include <string_view>

#include "omr/imaging/RgbImage.h"

namespace omr::sheetgen::detail {

struct Ink {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};

// Multiplies pixel (x, y) by the ink at the given coverage (0..1); outside the page nothing.
void applyInk(imaging::RgbImage& page, int x, int y, Ink ink, double coverage);

void fillDisc(imaging::RgbImage& page, double cx, double cy, double radius, Ink ink);
void strokeEllipse(imaging::RgbImage& page, double cx, double cy, double semiX, double semiY,
                   double lineWidth, Ink ink);
void strokeRect(imaging::RgbImage& page, int left, int top, int right, int bottom, int lineWidth,
                Ink ink);
void drawText(imaging::RgbImage& page, std::string_view text, int x, int y, int scale, Ink ink);

}  // namespace omr::sheetgen::detail
