#include "omr/imaging/Decode.h"

#include <algorithm>
#include <array>
#include <new>

#include "FileIo.h"

namespace omr::imaging {
namespace {

// Enough for the largest bitmap the size limits allow (kMaxImagePixels at 32 bits, with room for
// headers, a palette and row padding).
constexpr std::uintmax_t kMaxImageFileBytes = kMaxImagePixels * 4 + std::uintmax_t{1024} * 1024;

constexpr std::array<std::uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 4> kGifSignature{'G', 'I', 'F', '8'};
constexpr std::array<std::uint8_t, 2> kBmpSignature{'B', 'M'};

template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& prefix) {
  return bytes.size() >= N && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

ImageFormat detectImageFormat(std::span<const std::uint8_t> bytes) {
  if (startsWith(bytes, kJpegSignature)) return ImageFormat::Jpeg;
  if (startsWith(bytes, kPngSignature)) return ImageFormat::Png;
  if (startsWith(bytes, kGifSignature)) return ImageFormat::Gif;
  if (startsWith(bytes, kBmpSignature)) return ImageFormat::Bmp;
  return ImageFormat::Unknown;
}

platform::Result<RgbImage> decodeImage(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return platform::Error{"empty image data"};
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
      case ImageFormat::Unknown:
        break;
    }
  } catch (const std::bad_alloc&) {
    return platform::Error{"out of memory while decoding the image"};
  }
  return platform::Error{"unrecognised image format"};
}

platform::Result<RgbImage> decodeImageFile(const std::filesystem::path& path) {
  auto bytes = detail::readWholeFile(path, kMaxImageFileBytes);
  if (!bytes) return bytes.error();
  return decodeImage(*bytes);
}

}  // namespace omr::imaging
