/*
 * Implements the size gate every decoder runs on header dimensions: the checks run in order and
 * the first one that fails returns an error that names the claimed size.
 */
#include "DecodeLimits.h"

#include <string>

#include "omr/imaging/RgbImage.h"

namespace omr::imaging::detail {

platform::Status checkDecodedSize(std::int64_t width, std::int64_t height, std::size_t encodedBytes,
                                  std::int64_t maxPixelsPerByte) {
  // The text is built first so every message shows the claimed size, for example "0 x 480".
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width <= 0 || height <= 0) {
    return platform::Error{"invalid image size " + size};
  }
  if (width > kMaxImageDimension || height > kMaxImageDimension) {
    return platform::Error{"image too large: " + size};
  }
  // Both sides were bounded just above, so the product is only formed for bounded values.
  if (width * height > kMaxImagePixels) {
    // The integer division rounds the limit down in the message.
    return platform::Error{"image too large: " + size + " is more than " +
                           std::to_string(kMaxImagePixels / 1'000'000) + " million pixels"};
  }
  // Both factors are at most 20000 and the file size is bounded by memory, so nothing here
  // overflows 64 bits.
  const auto maxPixels = static_cast<std::int64_t>(encodedBytes) * maxPixelsPerByte;
  // For example, with maxPixelsPerByte 4096 and 100 bytes of data, at most 409600 pixels are
  // allowed, so a claimed 1000 x 1000 image is refused.
  if (width * height > maxPixels) {
    return platform::Error{size + " is implausible for " + std::to_string(encodedBytes) +
                           " bytes of data"};
  }
  return platform::success();
}

}  // namespace omr::imaging::detail
