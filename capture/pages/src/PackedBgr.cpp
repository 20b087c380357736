#include "omr/capture/PackedBgr.h"

namespace omr::capture {

PackedBgr toPackedBgr(const imaging::RgbView& image) {
  PackedBgr buffer(image.width, image.height);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* in = image.row(image.height - 1 - y);
    std::uint8_t* out = buffer.row(y);
    for (int x = 0; x < image.width; ++x, in += 3, out += 3) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
  }
  return buffer;
}

imaging::RgbImage toRgbImage(const PackedBgr& buffer) {
  imaging::RgbImage image(buffer.width, buffer.height);
  for (int y = 0; y < buffer.height; ++y) {
    const std::uint8_t* in = buffer.row(buffer.height - 1 - y);
    std::uint8_t* out = image.row(y);
    for (int x = 0; x < buffer.width; ++x, in += 3, out += 3) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
  }
  return image;
}

}  // namespace omr::capture
