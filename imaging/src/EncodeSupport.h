#pragma once
// Small checks and conversions the encoders share.

#include <cstdint>
#include <string>
#include <string_view>

#include "omr/imaging/RgbImage.h"
#include "omr/platform/Result.h"

namespace omr::imaging::detail {

inline platform::Status checkView(std::string_view format, const RgbView& image) {
  if (image.empty() || image.stride < std::ptrdiff_t{image.width} * kBytesPerPixel) {
    return platform::Error{std::string(format) + ": nothing to encode"};
  }
  return platform::success();
}

// Dots per inch to the pixels-per-metre of PNG and BMP headers, rounded to the nearest.
inline std::uint32_t pixelsPerMetre(int dotsPerInch) {
  if (dotsPerInch <= 0) return 0;
  return static_cast<std::uint32_t>((std::int64_t{dotsPerInch} * 10000 + 127) / 254);
}

}  // namespace omr::imaging::detail
