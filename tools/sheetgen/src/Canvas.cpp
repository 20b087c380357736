/*
 * Implements the page drawing primitives. Each shape works out a coverage between 0 and 1 for
 * every pixel it may touch and hands it to applyInk. applyInk clips to the page and multiplies the
 * pixel toward the ink colour.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include "Font5x7.h"

namespace omr::sheetgen::detail {

void applyInk(imaging::RgbImage& page, int x, int y, Ink ink, double coverage) {
  if (x < 0 || y < 0 || x >= page.width() || y >= page.height() || coverage <= 0.0) return;
  coverage = std::min(coverage, 1.0);
  std::uint8_t* p = page.pixel(x, y);
  const std::uint8_t channels[3] = {ink.r, ink.g, ink.b};
  for (int i = 0; i < 3; ++i) {
    // Blends a factor between 1 (paper) and ink/255 by coverage. E.g. coverage 0.5, ink 128 and
    // pixel 200 give a factor of about 0.751, so the pixel becomes 150.
    const double factor = 1.0 - coverage + coverage * channels[i] / 255.0;
    p[i] = static_cast<std::uint8_t>(std::lround(p[i] * factor));
  }
}

void fillDisc(imaging::RgbImage& page, double cx, double cy, double radius, Ink ink) {
  // One pixel past the rounded-up radius takes in the half-pixel soft edge.
  const int reach = static_cast<int>(std::ceil(radius)) + 1;
  const int x0 = static_cast<int>(std::floor(cx));
  const int y0 = static_cast<int>(std::floor(cy));
  for (int y = y0 - reach; y <= y0 + reach; ++y) {
    for (int x = x0 - reach; x <= x0 + reach; ++x) {
      const double distance = std::hypot(x - cx, y - cy);
      // Pixel centres within radius - 0.5 get full coverage, those beyond radius + 0.5 get none,
      // with a linear ramp between.
      applyInk(page, x, y, ink, std::clamp(radius + 0.5 - distance, 0.0, 1.0));
    }
  }
}

void strokeEllipse(imaging::RgbImage& page, double cx, double cy, double semiX, double semiY,
                   double lineWidth, Ink ink) {
  const int reachX = static_cast<int>(std::ceil(semiX + lineWidth)) + 1;
  const int reachY = static_cast<int>(std::ceil(semiY + lineWidth)) + 1;
  const int x0 = static_cast<int>(std::floor(cx));
  const int y0 = static_cast<int>(std::floor(cy));
  for (int y = y0 - reachY; y <= y0 + reachY; ++y) {
    for (int x = x0 - reachX; x <= x0 + reachX; ++x) {
      const double dx = x - cx;
      const double dy = y - cy;
      const double level = std::sqrt(dx * dx / (semiX * semiX) + dy * dy / (semiY * semiY));
      // At the exact centre the gradient below would divide by zero, so that pixel is skipped.
      if (level == 0.0) continue;
      // Distance to the outline in pixels, to first order: level error over its gradient.
      const double gradient =
          std::sqrt(dx * dx / std::pow(semiX, 4) + dy * dy / std::pow(semiY, 4)) / level;
      const double distance = std::abs(level - 1.0) / gradient;
      // Pixels within half the line width of the outline are fully covered, fading out over the
      // next pixel.
      applyInk(page, x, y, ink, std::clamp(lineWidth / 2 + 0.5 - distance, 0.0, 1.0));
    }
  }
}

void strokeRect(imaging::RgbImage& page, int left, int top, int right, int bottom, int lineWidth,
                Ink ink) {
  // Covers [left, right) by [top, bottom) and inks only a band lineWidth pixels thick inside the
  // edges, at full coverage.
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const bool edge = x < left + lineWidth || x >= right - lineWidth || y < top + lineWidth ||
                        y >= bottom - lineWidth;
      if (edge) applyInk(page, x, y, ink, 1.0);
    }
  }
}

void drawText(imaging::RgbImage& page, std::string_view text, int x, int y, int scale, Ink ink) {
  for (const char c : text) {
    const auto rows = glyph(c);
    for (int row = 0; row < kGlyphRows; ++row) {
      for (int column = 0; column < kGlyphColumns; ++column) {
        // The leftmost cell sits in bit kGlyphColumns - 1, so column 0 is shifted by 4.
        if (((rows[static_cast<std::size_t>(row)] >> (kGlyphColumns - 1 - column)) & 1) == 0)
          continue;
        for (int v = 0; v < scale; ++v) {
          for (int u = 0; u < scale; ++u) {
            applyInk(page, x + column * scale + u, y + row * scale + v, ink, 1.0);
          }
        }
      }
    }
    // The advance includes one blank column, so glyphs don't touch.
    x += kGlyphAdvance * scale;
  }
}

}  // namespace omr::sheetgen::detail
