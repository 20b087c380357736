/*
 * Converts between the RGB image, whose rows run top-down, and the packed BGR buffer, whose rows
 * run bottom-up, swapping red and blue on each row.
 */
#include "omr/capture/PackedBgr.h"

namespace omr::capture {

void swapRedAndBlue(const std::uint8_t* in, std::uint8_t* out, int width) {
  // `in` and `out` must not point at the same pixels, because out[0] is written before in[0] is
  // read.
  for (int x = 0; x < width; ++x, in += 3, out += 3) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
  }
}

PackedBgr toPackedBgr(const imaging::RgbView& image) {
  PackedBgr buffer(image.width, image.height);
  for (int y = 0; y < image.height; ++y) {
    swapRedAndBlue(image.row(image.height - 1 - y), buffer.row(y), image.width);
  }
  return buffer;
}

imaging::RgbImage toRgbImage(const PackedBgr& buffer) {
  imaging::RgbImage image(buffer.width, buffer.height);
  for (int y = 0; y < buffer.height; ++y) {
    swapRedAndBlue(buffer.row(buffer.height - 1 - y), image.row(y), buffer.width);
  }
  return image;
}

}  // namespace omr::capture
