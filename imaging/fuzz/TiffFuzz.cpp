// Feeds arbitrary bytes to the TIFF reader: page count, every page (a few at most) and the
// resolution must come back as values or errors, never crash, leak, print or allocate without
// bound.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "omr/imaging/Tiff.h"

namespace {

constexpr int kPagesTried = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  (void)omr::imaging::readTiffDensity(bytes);
  const auto pages = omr::imaging::countTiffPages(bytes);
  const int tried = pages ? std::min(*pages, kPagesTried) : 1;
  for (int page = 0; page < tried; ++page) {
    auto decoded = omr::imaging::decodeTiffPage(bytes, page);
    if (!decoded) continue;
    // Touch the last pixel so a buffer shorter than its declared size would be caught.
    volatile std::uint8_t last = decoded->image.data()[decoded->image.sizeBytes() - 1];
    (void)last;
  }
  return 0;
}
