#pragma once
// A page as a scanner hands it over: a packed device-independent bitmap (the info header, the
// colour table or bit-field masks, then the pixels), read into an RGB image with its resolution.

#include <cstdint>
#include <span>

#include "omr/imaging/RgbImage.h"
#include "omr/platform/Result.h"

namespace omr::capture {

struct DibPage {
  imaging::RgbImage image;
  std::int32_t pixelsPerMetreX = 0;
  std::int32_t pixelsPerMetreY = 0;
};

// Bytes of colour table (and bit-field masks) between the info header and the pixels: the used
// colour count, else 2, 16 or 256 entries for 1, 4 and 8 bits; 12 bytes of masks for bit
// fields at 16 and 32 bits.
std::uint64_t colourTableBytes(std::span<const std::uint8_t> infoHeader);

// The whole packed bitmap's size in bytes from its info header (at least 40 bytes): header,
// colour table and the rows padded to 4 bytes (or the header's image size when compressed).
std::size_t packedDibSize(std::span<const std::uint8_t> infoHeader);

platform::Result<DibPage> decodeDib(std::span<const std::uint8_t> packedDib);

}  // namespace omr::capture
