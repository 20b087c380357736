// Feeds arbitrary bytes to the PNG decoder: it must return an image or an error, never crash,
// leak or allocate without bound.

#include <cstddef>
#include <cstdint>
#include <span>

#include "omr/imaging/Decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto image = omr::imaging::decodePng(std::span(data, size));
  if (image) {
    // Touch the last pixel so a buffer shorter than its declared size would be caught.
    volatile std::uint8_t last = image->data()[image->sizeBytes() - 1];
    (void)last;
  }
  return 0;
}
