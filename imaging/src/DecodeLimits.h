#pragma once
// The checks every decoder makes on the size a header claims before allocating anything.

#include <cstddef>
#include <cstdint>

#include "omr/platform/Result.h"

#include "omr/imaging/RgbImage.h"

namespace omr::imaging::detail {

// Enough for the largest bitmap the size limits allow (kMaxImagePixels at 32 bits, with room for
// headers, a palette and row padding).
inline constexpr std::uintmax_t kMaxImageFileBytes = kMaxImagePixels * 4 + std::uintmax_t{1024} * 1024;

// Refuses a zero or negative size, a side longer than kMaxImageDimension, more than
// kMaxImagePixels pixels, and a pixel count larger than maxPixelsPerByte times the encoded size: no honest file of that format could
// expand that far, so such a header is a lie that would only cost memory and time.
// The error text names no format; callers prefix it.
platform::Status checkDecodedSize(std::int64_t width, std::int64_t height, std::size_t encodedBytes,
                                  std::int64_t maxPixelsPerByte);

}  // namespace omr::imaging::detail
