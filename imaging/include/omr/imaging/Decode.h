#pragma once
// Decoding JPEG, PNG, GIF, BMP and TIFF images into an RgbImage. The format is taken from the
// content's signature, never from a file name. Malformed, truncated or implausibly large input
// is an Error; no decoder allocates more than the limits allow.

#include <cstdint>
#include <filesystem>
#include <span>

#include "omr/imaging/RgbImage.h"
#include "omr/platform/Result.h"

namespace omr::imaging {

enum class ImageFormat { Unknown, Jpeg, Png, Gif, Bmp, Tiff };

ImageFormat detectImageFormat(std::span<const std::uint8_t> bytes);

platform::Result<RgbImage> decodeImage(std::span<const std::uint8_t> bytes);
platform::Result<RgbImage> decodeImageFile(const std::filesystem::path& path);

// One decoder each, for callers (and fuzzers) that already know the format.
// JPEG: baseline, progressive, greyscale, CMYK and YCCK. Data that ends before the image is
// complete is refused rather than returned padded with grey.
platform::Result<RgbImage> decodeJpeg(std::span<const std::uint8_t> bytes);
// PNG: every colour type and bit depth; alpha is composited onto white, 16-bit samples keep
// their high byte.
platform::Result<RgbImage> decodePng(std::span<const std::uint8_t> bytes);
// GIF: the first frame drawn onto a white logical screen; transparent pixels stay white.
platform::Result<RgbImage> decodeGif(std::span<const std::uint8_t> bytes);
// BMP: core, info and V4/V5 headers; 1, 4, 8, 16, 24 and 32 bits; bit fields; RLE8 and RLE4.
// Alpha in 32-bit bitmaps is ignored.
platform::Result<RgbImage> decodeBmp(std::span<const std::uint8_t> bytes);
// TIFF: the first page (omr/imaging/Tiff.h reads the others).
platform::Result<RgbImage> decodeTiff(std::span<const std::uint8_t> bytes);

}  // namespace omr::imaging
