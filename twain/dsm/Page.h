#pragma once
// One scanned page as a source produces it, before it becomes the bitmap of a native transfer.

#include <cstdint>
#include <vector>

#include "omr/twain/TwainTypes.h"

namespace omr::twain {

enum class PixelKind { BlackWhite, Gray, Rgb };

struct Page {
  PixelKind kind = PixelKind::Rgb;
  int width = 0;
  int height = 0;
  // Rows top-down without padding: BlackWhite 1 bit per pixel, most significant first, 1 = black
  // (as SANE delivers line art); Gray 1 byte; Rgb 3 bytes in R, G, B order.
  std::vector<std::uint8_t> pixels;
  double dotsPerInch = 0;  // 0 when the source does not know

  std::size_t rowBytes() const;
};

// The page as a native-transfer bitmap (TwainTypes.h describes the layout); nullptr when the
// memory cannot be had. The caller owns the handle.
TW_HANDLE makeDib(const Page& page);

// Dots per inch as pixels per metre, rounded.
std::int32_t pixelsPerMetre(double dotsPerInch);

}  // namespace omr::twain
