#pragma once
// Drawing of registration discs and filled ovals into test images.

#include "Layout.h"
#include "omr/imaging/RgbImage.h"

namespace omr::testing {

inline void fillDisc(imaging::RgbImage& image, engine::Point centre, int radius, std::uint8_t red) {
  for (int y = centre.y - radius; y <= centre.y + radius; ++y) {
    for (int x = centre.x - radius; x <= centre.x + radius; ++x) {
      if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
      const int dx = x - centre.x;
      const int dy = y - centre.y;
      if (dx * dx + dy * dy <= radius * radius) {
        std::uint8_t* p = image.pixel(x, y);
        p[0] = p[1] = p[2] = red;
      }
    }
  }
}

// Paints the first `count` pixels (in scan order) of the oval's ellipse with grey `value`.
inline void fillOval(imaging::RgbImage& image, engine::Point centre, int halfWidth, int halfHeight,
                     int count, std::uint8_t value) {
  int painted = 0;
  for (int v = -halfHeight; v < halfHeight; ++v) {
    for (int h = -halfWidth; h < halfWidth; ++h) {
      const double a = static_cast<double>(h) / halfWidth;
      const double b = static_cast<double>(v) / halfHeight;
      if (a * a + b * b > 1 || painted >= count) continue;
      std::uint8_t* p = image.pixel(centre.x + h, centre.y + v);
      p[0] = p[1] = p[2] = value;
      ++painted;
    }
  }
}

}  // namespace omr::testing
