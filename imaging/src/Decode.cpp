/*
 * Identifies an image format from its leading signature bytes and hands the data to the matching
 * decoder. decodeImage refuses empty input, dispatches through detectImageFormat, and turns an
 * allocation failure inside any decoder into an error result instead of an exception.
 * decodeImageFile reads the whole file, capped at kMaxImageFileBytes, and then takes the same
 * path.
 */
#include "omr/imaging/Decode.h"

#include <algorithm>
#include <array>
#include <new>

#include "DecodeLimits.h"
#include "FileIo.h"

namespace omr::imaging {
namespace {

constexpr std::array<std::uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 4> kGifSignature{'G', 'I', 'F', '8'};
constexpr std::array<std::uint8_t, 2> kBmpSignature{'B', 'M'};
// Byte order mark, then 42: little-endian "II*\0" or big-endian "MM\0*".
constexpr std::array<std::uint8_t, 4> kTiffLittleEndianSignature{'I', 'I', 42, 0};
constexpr std::array<std::uint8_t, 4> kTiffBigEndianSignature{'M', 'M', 0, 42};

// Returns false when the data is shorter than the prefix, so std::equal never reads past the end
// of the span.
template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& prefix) {
  return bytes.size() >= N && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

ImageFormat detectImageFormat(std::span<const std::uint8_t> bytes) {
  // Each signature starts with a different first byte, so at most one test can match and their
  // order does not change the result.
  if (startsWith(bytes, kJpegSignature)) return ImageFormat::Jpeg;
  if (startsWith(bytes, kPngSignature)) return ImageFormat::Png;
  if (startsWith(bytes, kGifSignature)) return ImageFormat::Gif;
  if (startsWith(bytes, kBmpSignature)) return ImageFormat::Bmp;
  if (startsWith(bytes, kTiffLittleEndianSignature) || startsWith(bytes, kTiffBigEndianSignature)) {
    return ImageFormat::Tiff;
  }
  return ImageFormat::Unknown;
}

platform::Result<RgbImage> decodeImage(std::span<const std::uint8_t> bytes) {
  // Catching empty input here gives a specific message, not the generic unrecognised-format error.
  if (bytes.empty()) return platform::Error{"empty image data"};
  // Only std::bad_alloc is caught; any other exception from a decoder reaches the caller.
  try {
    switch (detectImageFormat(bytes)) {
      case ImageFormat::Jpeg:
        return decodeJpeg(bytes);
      case ImageFormat::Png:
        return decodePng(bytes);
      case ImageFormat::Gif:
        return decodeGif(bytes);
      case ImageFormat::Bmp:
        return decodeBmp(bytes);
      case ImageFormat::Tiff:
        return decodeTiff(bytes);
      // Unknown leaves the switch and falls through to the unrecognised-format error after the try
      // block.
      case ImageFormat::Unknown:
        break;
    }
  } catch (const std::bad_alloc&) {
    return platform::Error{"out of memory while decoding the image"};
  }
  return platform::Error{"unrecognised image format"};
}

platform::Result<RgbImage> decodeImageFile(const std::filesystem::path& path) {
  // The size cap is applied before any bytes are read, so an oversized file costs no allocation.
  auto bytes = detail::readWholeFile(path, detail::kMaxImageFileBytes);
  if (!bytes) return bytes.error();
  return decodeImage(*bytes);
}

}  // namespace omr::imaging
