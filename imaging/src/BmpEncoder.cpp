// 24-bit bottom-up Windows bitmaps with a 40-byte info header.

#include <algorithm>

#include "EncodeSupport.h"
#include "FileIo.h"
#include "omr/imaging/Encode.h"

namespace omr::imaging {
namespace {

// Together these make the 54-byte prefix that is both the pixel-data offset and the header part of
// the file size.
constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint16_t kPlanes = 1;
constexpr std::uint16_t kBitsPerPixel = 24;

// Writes values low byte first, as BMP fields require; u16 keeps only the low 16 bits, and u32
// writes the low half and then the high half.
class LittleEndianWriter {
 public:
  explicit LittleEndianWriter(EncodedImage& out) : m_out(out) {}
  void u16(std::uint32_t value) {
    m_out.push_back(static_cast<std::uint8_t>(value));
    m_out.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  void u32(std::uint32_t value) {
    u16(value & 0xFFFF);
    u16(value >> 16);
  }

 private:
  EncodedImage& m_out;
};

// Writes exactly 54 bytes: the 14-byte file header (signature, total size, reserved words, pixel
// offset) followed by the 40-byte info header. imageBytes must already include row padding.
void writeHeaders(EncodedImage& out, const RgbView& image, std::uint32_t imageBytes, int densityX,
                  int densityY) {
  LittleEndianWriter le(out);
  out.push_back('B');
  out.push_back('M');
  le.u32(kFileHeaderBytes + kInfoHeaderBytes + imageBytes);
  le.u32(0);  // two reserved words
  le.u32(kFileHeaderBytes + kInfoHeaderBytes);
  le.u32(kInfoHeaderBytes);
  le.u32(static_cast<std::uint32_t>(image.width));
  le.u32(static_cast<std::uint32_t>(image.height));  // positive: bottom-up
  le.u16(kPlanes);
  le.u16(kBitsPerPixel);
  le.u32(0);  // uncompressed
  le.u32(imageBytes);
  // For example, 300 dpi becomes (3000000 + 127) / 254 = 11811 pixels per metre; a density of zero
  // or less writes 0.
  le.u32(detail::pixelsPerMetre(densityX));
  le.u32(detail::pixelsPerMetre(densityY));
  le.u32(0);  // colours used
  le.u32(0);  // colours important
}

}  // namespace

platform::Result<EncodedImage> encodeBmp(const RgbView& image, int densityX, int densityY) {
  if (auto usable = detail::checkView("BMP", image); !usable) return usable.error();
  const std::size_t rowBytes = std::size_t(image.width) * 3;
  // Rows are padded to a multiple of 4 bytes: a width of 5 gives rowBytes 15 and stride 16, so one
  // zero byte per row.
  const std::size_t stride = (rowBytes + 3) / 4 * 4;
  const std::size_t imageBytes = stride * std::size_t(image.height);
  // Keeps the headers plus pixels inside the 32-bit size field, so the later cast to uint32 loses
  // nothing.
  if (imageBytes > UINT32_MAX - kFileHeaderBytes - kInfoHeaderBytes) {
    return platform::Error{"BMP: image too large"};
  }
  EncodedImage out;
  out.reserve(kFileHeaderBytes + kInfoHeaderBytes + imageBytes);
  writeHeaders(out, image, static_cast<std::uint32_t>(imageBytes), densityX, densityY);
  // Rows are written last to first, matching the positive height the header declares.
  for (int y = image.height - 1; y >= 0; --y) {
    const std::uint8_t* in = image.row(y);
    for (int x = 0; x < image.width; ++x, in += kBytesPerPixel) {
      // Each source pixel's bytes are written in reverse order, the order 24-bit BMP pixels use.
      out.insert(out.end(), {in[2], in[1], in[0]});
    }
    // Adds 0 to 3 zero bytes of padding per row.
    out.insert(out.end(), stride - rowBytes, 0);
  }
  return out;
}

platform::Status writeBmp(const std::filesystem::path& path, const RgbView& image, int densityX,
                          int densityY) {
  // The whole image is encoded in memory before the disk is touched, so an encoding error leaves
  // any existing file unchanged.
  auto bytes = encodeBmp(image, densityX, densityY);
  if (!bytes) return bytes.error();
  return detail::writeFileAtomically(path, *bytes);
}

}  // namespace omr::imaging
