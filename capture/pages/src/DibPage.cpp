/*
 * Turns a packed device-independent bitmap into a DibPage, keeping the horizontal and vertical
 * pixels per metre from its info header. Uncompressed 24-bit pages are copied row by row straight
 * into the RGB image. Any other kind gets a 14-byte BMP file header in front and goes to
 * imaging::decodeBmp. colourTableBytes finds where the pixels start after the header, and
 * packedDibSize gives the length of the whole bitmap.
 */
#include "omr/capture/DibPage.h"

#include <climits>
#include <optional>
#include <vector>

#include "omr/capture/PackedBgr.h"
#include "omr/imaging/Decode.h"

namespace omr::capture {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kMaskBytes = 12;
constexpr std::uint32_t kPaletteEntryBytes = 4;

// Little-endian reads with no bounds check: the bytes must exist, and decodeDib ensures this by
// requiring 40 bytes before any field is read.
std::uint32_t u32At(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
         std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

std::uint16_t u16At(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void putU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

// The scanner's everyday page, 24-bit uncompressed, converted straight into the RGB image: the
// general BMP decoder costs as much again as the JPEG encoding of the page. Nullopt for
// anything else, which the BMP decoder reads.
std::optional<imaging::RgbImage> convertPlain24Bit(std::span<const std::uint8_t> dib) {
  const auto width = static_cast<std::int32_t>(u32At(dib, 4));
  const auto height = static_cast<std::int32_t>(u32At(dib, 8));
  // Width must be positive and height nonzero. INT32_MIN is refused because negating it would
  // overflow.
  if (u16At(dib, 14) != 24 || u32At(dib, 16) != 0 || width <= 0 || height == 0 ||
      height == INT32_MIN) {
    return std::nullopt;
  }
  const int rows = height < 0 ? -height : height;
  // Rows are padded to 4 bytes: a width of 5 needs 15 bytes and takes 18.
  const std::size_t rowBytes = (std::size_t(width) * 3 + 3) / 4 * 4;
  const std::uint64_t pixelsAt = u32At(dib, 0) + colourTableBytes(dib);
  // The row count is compared against the bytes left by division, so a huge height cannot overflow
  // a multiplication.
  if (pixelsAt > dib.size() || (dib.size() - pixelsAt) / rowBytes < std::size_t(rows)) {
    return std::nullopt;
  }
  auto image = imaging::RgbImage::tryCreate(width, rows);
  if (!image) return std::nullopt;
  for (int y = 0; y < rows; ++y) {
    // With height 3, image row 0 comes from stored row 2. A negative height means the rows are
    // stored top-down.
    const int stored = height > 0 ? rows - 1 - y : y;  // positive height: bottom-up
    swapRedAndBlue(dib.data() + std::size_t(pixelsAt) + rowBytes * std::size_t(stored),
                   image->row(y), width);
  }
  return std::move(*image);
}

}  // namespace

std::uint64_t colourTableBytes(std::span<const std::uint8_t> infoHeader) {
  if (infoHeader.size() < kInfoHeaderBytes) return 0;
  const std::uint16_t bits = u16At(infoHeader, 14);
  const std::uint32_t compression = u32At(infoHeader, 16);
  std::uint64_t colours = u32At(infoHeader, 32);
  // An 8-bit header with a used count of 0 gets 256 entries, which is 1024 bytes.
  if (colours == 0) colours = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
  const bool masks = compression == kBitFields && (bits == 16 || bits == 32);
  return colours * kPaletteEntryBytes + (masks ? kMaskBytes : 0u);
}

std::size_t packedDibSize(std::span<const std::uint8_t> infoHeader) {
  if (infoHeader.size() < kInfoHeaderBytes) return 0;
  const std::uint32_t width = u32At(infoHeader, 4);
  const auto height = static_cast<std::int32_t>(u32At(infoHeader, 8));
  const std::uint16_t bits = u16At(infoHeader, 14);
  // Rows are rounded up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, giving 16 bytes.
  const std::uint64_t rowBytes = (std::uint64_t(width) * bits + 31) / 32 * 4;
  // Negating in 64 bits keeps INT32_MIN from overflowing.
  const std::uint64_t rows =
      height < 0 ? std::uint64_t(-std::int64_t(height)) : std::uint64_t(height);
  std::uint64_t imageBytes = rowBytes * rows;
  if (u32At(infoHeader, 16) != 0 && u32At(infoHeader, 16) != kBitFields) {
    imageBytes = u32At(infoHeader, 20);  // run-length coded: only the header knows
  }
  return std::size_t(std::uint64_t(u32At(infoHeader, 0)) + colourTableBytes(infoHeader) +
                     imageBytes);
}

platform::Result<DibPage> decodeDib(std::span<const std::uint8_t> packedDib) {
  if (packedDib.size() < kInfoHeaderBytes || u32At(packedDib, 0) < kInfoHeaderBytes) {
    return platform::Error{"DIB: no bitmap info header"};
  }
  // The pixels per metre are read from offsets 24 and 28 before either decoding path runs, and
  // both paths use them.
  const DibPage resolution{
      {}, std::int32_t(u32At(packedDib, 24)), std::int32_t(u32At(packedDib, 28))};
  if (auto plain = convertPlain24Bit(packedDib)) {
    return DibPage{std::move(*plain), resolution.pixelsPerMetreX, resolution.pixelsPerMetreY};
  }
  // A file header in front makes the packed bitmap a BMP file for the shared decoder.
  const std::uint64_t pixelOffset =
      kFileHeaderBytes + std::uint64_t(u32At(packedDib, 0)) + colourTableBytes(packedDib);
  // The colour table must end within the bitmap, or the file header would point the decoder past
  // its data.
  if (pixelOffset > kFileHeaderBytes + packedDib.size()) {
    return platform::Error{"DIB: the colour table runs past the end"};
  }
  // The vector is zero-initialised, so the file header's reserved bytes 6 to 9 stay zero.
  std::vector<std::uint8_t> file(kFileHeaderBytes + packedDib.size());
  file[0] = 'B';
  file[1] = 'M';
  putU32(file, 2, std::uint32_t(file.size()));
  // Offset 10 holds where the pixels start, counted from the 'B' at the front of the file.
  putU32(file, 10, std::uint32_t(pixelOffset));
  std::copy(packedDib.begin(), packedDib.end(), file.begin() + kFileHeaderBytes);
  auto image = imaging::decodeBmp(file);
  if (!image) return image.error();
  return DibPage{std::move(*image), resolution.pixelsPerMetreX, resolution.pixelsPerMetreY};
}

}  // namespace omr::capture
