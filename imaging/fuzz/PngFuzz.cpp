// Feeds arbitrary bytes to the PNG decoder and the pHYs reader: the decoder must return an image
// or an error, never crash, leak or allocate without bound.
//
// libpng is not instrumented, so the fuzzer cannot learn to repair the checksum of a chunk it
// mutated, and nearly every input would stop at the first CRC check. The checksums are
// therefore recomputed before decoding, letting mutations reach the pixel paths.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "omr/imaging/Decode.h"
#include "omr/imaging/PngDensity.h"

namespace {

constexpr std::size_t kSignatureBytes = 8;

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Walks length, type, data, CRC records and rewrites each CRC over type and data.
void repairChunkChecksums(std::vector<std::uint8_t>& png) {
  std::size_t pos = kSignatureBytes;
  while (png.size() - pos >= 12) {
    const std::uint32_t length = bigEndian32(&png[pos]);
    if (length > png.size() - pos - 12) return;
    const auto crc = static_cast<std::uint32_t>(crc32(0, &png[pos + 4], length + 4));
    for (int i = 0; i < 4; ++i)
      png[pos + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    pos += 12 + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> png(data, data + size);
  if (png.size() >= kSignatureBytes) repairChunkChecksums(png);
  (void)omr::imaging::readPngDensity(png);
  auto image = omr::imaging::decodePng(png);
  if (image) {
    // Touch the last pixel so a buffer shorter than its declared size would be caught.
    volatile std::uint8_t last = image->data()[image->sizeBytes() - 1];
    (void)last;
  }
  return 0;
}
