#include "omr/imaging/Transform.h"

#include <algorithm>

namespace omr::imaging {

void flipVertically(RgbImage& image) {
  for (int top = 0, bottom = image.height() - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(image.row(top), image.row(top) + image.stride(), image.row(bottom));
  }
}

void rotate180(RgbImage& image) {
  // Rows carry no padding, so turning the page is reversing the whole sequence of pixels.
  std::uint8_t* pixels = image.data();
  std::size_t first = 0;
  std::size_t last = image.sizeBytes() / kBytesPerPixel;
  while (first + 1 < last) {
    --last;
    std::swap_ranges(pixels + first * kBytesPerPixel, pixels + (first + 1) * kBytesPerPixel,
                     pixels + last * kBytesPerPixel);
    ++first;
  }
}

}  // namespace omr::imaging
