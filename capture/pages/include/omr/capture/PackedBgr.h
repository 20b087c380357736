#pragma once
// The buffer the retouch effects work on: 3 bytes per pixel in blue, green, red order, rows
// bottom-up with no padding, so "the next row" in memory is the one above on the page.

#include <cstdint>
#include <vector>

#include "omr/imaging/RgbImage.h"

namespace omr::capture {

struct PackedBgr {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;

  PackedBgr() = default;
  PackedBgr(int w, int h) : width(w), height(h), bytes(std::size_t(w) * std::size_t(h) * 3) {}

  std::uint8_t* row(int y) { return bytes.data() + std::size_t(y) * std::size_t(width) * 3; }
  const std::uint8_t* row(int y) const {
    return bytes.data() + std::size_t(y) * std::size_t(width) * 3;
  }
};

// Copies `width` pixels from one byte order to the other (RGB to BGR, or back).
void swapRedAndBlue(const std::uint8_t* in, std::uint8_t* out, int width);

PackedBgr toPackedBgr(const imaging::RgbView& image);
imaging::RgbImage toRgbImage(const PackedBgr& buffer);

}  // namespace omr::capture
