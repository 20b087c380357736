#pragma once
// Encoding an RGB view as JPEG, PNG, BMP or GIF, to memory or to a file. Files are written
// under a temporary name and renamed into place, so a reader never sees half a file.
// A density (dots per inch) of 0 or less means "unknown" and is not written.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "omr/imaging/RgbImage.h"
#include "omr/platform/Result.h"

namespace omr::imaging {

using EncodedImage = std::vector<std::uint8_t>;

// Baseline JFIF; quality 0..100 (clamped by libjpeg to 1..100). Known densities are stored
// with the dots-per-inch unit.
platform::Result<EncodedImage> encodeJpeg(const RgbView& image, int quality, int densityX = 0,
                                          int densityY = 0);
platform::Status writeJpeg(const std::filesystem::path& path, const RgbView& image, int quality,
                           int densityX = 0, int densityY = 0);

// 8-bit RGB, not interlaced; known densities become a pHYs chunk in pixels per metre.
platform::Result<EncodedImage> encodePng(const RgbView& image, int densityX = 0, int densityY = 0);
platform::Status writePng(const std::filesystem::path& path, const RgbView& image, int densityX = 0,
                          int densityY = 0);

// 24-bit bottom-up with a 40-byte info header; densities go into its pixels-per-metre fields.
platform::Result<EncodedImage> encodeBmp(const RgbView& image, int densityX = 0, int densityY = 0);
platform::Status writeBmp(const std::filesystem::path& path, const RgbView& image, int densityX = 0,
                          int densityY = 0);

// 8-bit GIF: a grey image keeps all 256 levels exactly; anything else is mapped to the
// nearest colour of a 6 x 7 x 6 cube without dithering.
platform::Result<EncodedImage> encodeGif(const RgbView& image);
platform::Status writeGif(const std::filesystem::path& path, const RgbView& image);

}  // namespace omr::imaging
