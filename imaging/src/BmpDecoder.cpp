// Windows and OS/2 bitmap decoding. Every offset and size read from the file is checked against
// the file length before it is used. Palette entries the file does not hold (a palette shorter
// than its bit depth allows) read as black; 32-bit alpha is ignored, as Windows shows bitmaps.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DecodeLimits.h"
#include "omr/imaging/Decode.h"

namespace omr::imaging {
namespace {

// The file header takes 14 bytes, and the info header's own size field follows at offset 14.
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;      // OS/2 1.x and Windows 2.x
constexpr std::uint32_t kInfoHeaderBytes = 40;      // Windows 3.x; OS/2 2.x and V2 to V5 extend it
constexpr std::uint32_t kLargestHeaderBytes = 124;  // V5
// 52 is the 40-byte info header plus three 4-byte masks, so any header at least this long holds
// the masks inside itself.
constexpr std::size_t kMasksInHeaderMinBytes = 52;  // V2 and later carry the masks themselves

enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kAlphaBitFields = 6,
};

// An uncompressed bitmap has at least one byte per 8 pixels, checked exactly further on.
constexpr std::int64_t kMaxUncompressedPixelsPerByte = 8;
// Run-length data can skip far with few bytes (a 4-byte delta moves 255 rows), so a ratio
// bound is the only guard; this one still keeps a small file from claiming a huge image.
constexpr std::int64_t kMaxRlePixelsPerByte = 16384;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};
using Palette = std::array<Rgb, 256>;

// has() tests offset against the size before subtracting, so size minus offset cannot wrap. u16
// and u32 do no bounds check and rely on an earlier has() covering the bytes.
class LittleEndian {
 public:
  explicit LittleEndian(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  bool has(std::size_t offset, std::size_t count) const {
    return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
  }
  std::uint16_t u16(std::size_t offset) const {
    return static_cast<std::uint16_t>(m_bytes[offset] | m_bytes[offset + 1] << 8);
  }
  std::uint32_t u32(std::size_t offset) const {
    return std::uint32_t{u16(offset)} | std::uint32_t{u16(offset + 2)} << 16;
  }
  std::int32_t i32(std::size_t offset) const { return static_cast<std::int32_t>(u32(offset)); }

 private:
  std::span<const std::uint8_t> m_bytes;
};

// One colour channel of a 16- or 32-bit pixel, scaled to 0..255 whatever its bit width.
class ChannelMask {
 public:
  // The shift is the mask's trailing zero count and the maximum is the mask shifted down. 0x03E0
  // gives shift 5 and maximum 31, so a channel value of 16 extracts as 16*255/31 = 131. A zero
  // mask always extracts 0.
  explicit ChannelMask(std::uint32_t mask = 0)
      : m_mask(mask),
        m_shift(mask == 0 ? 0 : std::countr_zero(mask)),
        m_max(mask == 0 ? 0 : mask >> m_shift) {}
  std::uint8_t extract(std::uint32_t pixel) const {
    if (m_max == 0) return 0;
    // Working in 64 bits keeps value * 255 from overflowing when a mask is a full 32 bits wide.
    const std::uint64_t value = (pixel & m_mask) >> m_shift;
    return static_cast<std::uint8_t>(value * 255 / m_max);
  }

 private:
  std::uint32_t m_mask;
  int m_shift;
  std::uint32_t m_max;
};

struct Layout {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t compression = kRgb;
  std::array<ChannelMask, 3> masks;  // red, green, blue
  std::size_t paletteOffset = 0;
  std::size_t paletteEntryBytes = 4;
  // readPalette reads only the entries that fit between the palette start and the pixel data.
  std::size_t paletteCount = 0;  // entries declared; fewer may be present
  std::size_t pixelOffset = 0;
};

platform::Error bmpError(const std::string& what) { return platform::Error{"BMP: " + what}; }

bool isRle(const Layout& layout) {
  return layout.compression == kRle8 || layout.compression == kRle4;
}

// Accepts 1, 4, 8, 16, 24 or 32 bits. Uncompressed is allowed at any of these, RLE8 only at 8
// bits, RLE4 only at 4, and bit fields only at 16 or 32. Run-length data must be bottom-up.
platform::Status checkFormat(const Layout& layout) {
  const std::uint32_t c = layout.compression;
  const int bits = layout.bitCount;
  const bool known = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
  if (!known) return bmpError("unsupported bit depth " + std::to_string(bits));
  const bool fits = c == kRgb || (c == kRle8 && bits == 8) || (c == kRle4 && bits == 4) ||
                    ((c == kBitFields || c == kAlphaBitFields) && (bits == 16 || bits == 32));
  if (!fits) {
    return bmpError("unsupported compression " + std::to_string(c) + " at " + std::to_string(bits) +
                    " bits");
  }
  if (layout.topDown && isRle(layout)) return bmpError("top-down run-length bitmap");
  return platform::success();
}

// 16-bit pixels default to five bits per channel. The 8-bit masks serve 32-bit pixels, whose top
// byte is ignored, and 24-bit rows never use masks.
std::array<ChannelMask, 3> defaultMasks(int bitCount) {
  if (bitCount == 16) return {ChannelMask(0x7C00), ChannelMask(0x03E0), ChannelMask(0x001F)};
  return {ChannelMask(0xFF0000), ChannelMask(0x00FF00), ChannelMask(0x0000FF)};
}

// Fills size, depth, compression, masks and the palette position from the info header or one
// of its extensions (V2..V5, OS/2 2.x).
platform::Status readInfoHeader(const LittleEndian& in, std::uint32_t headerBytes, Layout& layout) {
  // Widening to 64 bits before abs avoids overflow for INT32_MIN; its magnitude 2147483648 is then
  // clamped to INT32_MAX.
  const std::int64_t height = in.i32(22);
  layout.width = in.i32(18);
  layout.height = static_cast<int>(std::min<std::int64_t>(std::abs(height), INT32_MAX));
  layout.topDown = height < 0;
  layout.bitCount = in.u16(28);
  layout.compression = in.u32(30);
  const std::uint32_t colorsUsed = in.u32(46);
  // The palette starts where the header ends, unless separate masks follow the header.
  std::size_t masksEnd = kFileHeaderBytes + headerBytes;
  layout.masks = defaultMasks(layout.bitCount);
  if (layout.compression == kBitFields || layout.compression == kAlphaBitFields) {
    const std::size_t masksAt = kFileHeaderBytes + kInfoHeaderBytes;
    // Headers shorter than 52 bytes have the masks after them, 12 bytes or 16 with alpha, and the
    // palette starts after those. Either way the red, green and blue masks sit at offset 54.
    if (headerBytes < kMasksInHeaderMinBytes) {
      // A plain info header is followed by the masks (three, or four with alpha).
      masksEnd = masksAt + (layout.compression == kAlphaBitFields ? 16 : 12);
    }
    if (!in.has(masksAt, 12)) return bmpError("colour masks missing");
    layout.masks = {ChannelMask(in.u32(masksAt)), ChannelMask(in.u32(masksAt + 4)),
                    ChannelMask(in.u32(masksAt + 8))};
  }
  layout.paletteOffset = masksEnd;
  layout.paletteEntryBytes = 4;
  // Only depths up to 8 bits have a palette, of up to 1 << bitCount entries; 16, 24 and 32 bits
  // get zero entries.
  const std::size_t maxColors = layout.bitCount <= 8 ? std::size_t{1} << layout.bitCount : 0;
  // A colorsUsed of 0 means the full palette, and a larger value is capped: an 8-bit file claiming
  // 300 colours gets 256.
  layout.paletteCount = colorsUsed == 0 ? maxColors : std::min<std::size_t>(colorsUsed, maxColors);
  return platform::success();
}

// The core header has 16-bit unsigned width and height, is always bottom-up and uncompressed, and
// stores 3-byte palette entries.
void readCoreHeader(const LittleEndian& in, Layout& layout) {
  layout.width = in.u16(18);
  layout.height = in.u16(20);
  layout.bitCount = in.u16(24);
  layout.compression = kRgb;
  layout.masks = defaultMasks(layout.bitCount);
  layout.paletteOffset = kFileHeaderBytes + kCoreHeaderBytes;
  layout.paletteEntryBytes = 3;
  layout.paletteCount = layout.bitCount <= 8 ? std::size_t{1} << layout.bitCount : 0;
}

platform::Result<Layout> readLayout(std::span<const std::uint8_t> bytes) {
  const LittleEndian in(bytes);
  // Needs 18 bytes: the file header plus the 4-byte header size field.
  if (!in.has(0, kFileHeaderBytes + 4)) return bmpError("file too short");
  const std::uint32_t headerBytes = in.u32(kFileHeaderBytes);
  const bool core = headerBytes == kCoreHeaderBytes;
  if (!core && (headerBytes < kInfoHeaderBytes || headerBytes > kLargestHeaderBytes)) {
    return bmpError("unsupported header size " + std::to_string(headerBytes));
  }
  if (!in.has(kFileHeaderBytes, headerBytes)) return bmpError("header cut short");
  Layout layout;
  if (core) {
    readCoreHeader(in, layout);
  } else if (auto info = readInfoHeader(in, headerBytes, layout); !info) {
    return info.error();
  }
  if (auto format = checkFormat(layout); !format) return format.error();
  // The pixel offset from the file header must not point back into the header, masks or palette
  // start, nor past the end of the file.
  layout.pixelOffset = in.u32(10);
  if (layout.pixelOffset < layout.paletteOffset || layout.pixelOffset > bytes.size()) {
    return bmpError("pixel data offset out of range");
  }
  return layout;
}

// Entries the file does not hold stay black from Palette{}. Stored entries are blue, green, red,
// so they are reversed into Rgb.
Palette readPalette(std::span<const std::uint8_t> bytes, const Layout& layout) {
  Palette palette{};
  // readLayout made pixelOffset at least paletteOffset, so this difference cannot wrap.
  const std::size_t room = (layout.pixelOffset - layout.paletteOffset) / layout.paletteEntryBytes;
  const std::size_t count = std::min({layout.paletteCount, room, palette.size()});
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = bytes.data() + layout.paletteOffset + i * layout.paletteEntryBytes;
    palette[i] = Rgb{entry[2], entry[1], entry[0]};
  }
  return palette;
}

void put(std::uint8_t* out, Rgb colour) {
  out[0] = colour.r;
  out[1] = colour.g;
  out[2] = colour.b;
}

// Pixels are packed from the most significant bit first. At 4 bits, x = 3 gives bitPos 12, byte 1
// and shift 8-4-4 = 0, which is the low nibble; at 1 bit, x = 0 gives shift 7.
void decodeIndexedRow(const std::uint8_t* in, const Layout& layout, const Palette& palette,
                      std::uint8_t* out) {
  const int bits = layout.bitCount;
  // The mask is at most 255, so every index falls inside the 256-entry palette.
  const unsigned valueMask = (1u << bits) - 1;
  for (int x = 0; x < layout.width; ++x, out += kBytesPerPixel) {
    const std::size_t bitPos = std::size_t(x) * bits;
    const int shift = 8 - bits - static_cast<int>(bitPos % 8);
    put(out, palette[(in[bitPos / 8] >> shift) & valueMask]);
  }
}

// Builds each 2- or 4-byte pixel little-endian, then scales each channel through its mask.
void decodeMaskedRow(const std::uint8_t* in, const Layout& layout, std::uint8_t* out) {
  const int bytesPerPixel = layout.bitCount / 8;
  for (int x = 0; x < layout.width; ++x, in += bytesPerPixel, out += kBytesPerPixel) {
    std::uint32_t pixel = 0;
    for (int i = bytesPerPixel - 1; i >= 0; --i) pixel = pixel << 8 | in[i];
    for (int c = 0; c < 3; ++c) out[c] = layout.masks[c].extract(pixel);
  }
}

void decodeBgrRow(const std::uint8_t* in, int width, std::uint8_t* out) {
  for (int x = 0; x < width; ++x, in += 3, out += kBytesPerPixel)
    put(out, Rgb{in[2], in[1], in[0]});
}

// Rows are padded to 4 bytes and stored bottom-up unless topDown is set. For width 10 at 24 bits:
// rowBits 240, stride (240+31)/32*4 = 32, and the last row needs only 30 bytes.
platform::Status decodeUncompressed(std::span<const std::uint8_t> bytes, const Layout& layout,
                                    const Palette& palette, RgbImage& image) {
  const std::uint64_t rowBits = std::uint64_t(layout.width) * std::uint64_t(layout.bitCount);
  const std::uint64_t stride = (rowBits + 31) / 32 * 4;
  // The last row's padding is often left off by writers; its pixels must be there.
  const std::uint64_t needed = stride * std::uint64_t(layout.height - 1) + (rowBits + 7) / 8;
  // readLayout kept pixelOffset within the file, so this subtraction cannot wrap.
  if (needed > bytes.size() - layout.pixelOffset) return bmpError("pixel data cut short");
  for (int r = 0; r < layout.height; ++r) {
    const std::uint8_t* in = bytes.data() + layout.pixelOffset + stride * std::uint64_t(r);
    std::uint8_t* out = image.row(layout.topDown ? r : layout.height - 1 - r);
    if (layout.bitCount <= 8) {
      decodeIndexedRow(in, layout, palette, out);
    } else if (layout.bitCount == 24) {
      decodeBgrRow(in, layout.width, out);
    } else {
      decodeMaskedRow(in, layout, out);
    }
  }
  return platform::success();
}

// Writes run-length data into a bottom-up bitmap; pixels the data skips keep palette entry 0.
class RleWriter {
 public:
  RleWriter(RgbImage& image, const Palette& palette) : m_image(image), m_palette(palette) {}
  bool done() const { return m_row >= m_image.height(); }
  // Indices past the row's width are dropped and x stops at the width, so an overlong run never
  // spills into the next row. Once every row is done nothing is written.
  void put(unsigned index) {
    if (m_x < m_image.width() && !done()) {
      imaging::put(m_image.pixel(m_x, m_image.height() - 1 - m_row), m_palette[index]);
    }
    m_x = std::min(m_x + 1, m_image.width());
  }
  void endLine() {
    m_x = 0;
    ++m_row;
  }
  // A delta moves right by dx and up by dy, counted in stored rows. Both are capped, so a jump
  // past the top ends the loop through done().
  void move(int dx, int dy) {
    m_x = std::min(m_x + dx, m_image.width());
    m_row = std::min(m_row + dy, m_image.height());
  }

 private:
  RgbImage& m_image;
  const Palette& m_palette;
  int m_x = 0;
  int m_row = 0;  // counted from the bottom, as stored
};

// Returns the i-th 4-bit index, high nibble first, or the i-th byte for RLE8.
unsigned nibbleOrByte(const std::uint8_t* data, int i, bool rle4) {
  if (!rle4) return data[i];
  const std::uint8_t byte = data[i / 2];
  return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

enum RleEscape : std::uint8_t { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

// The image is first filled with palette entry 0, so pixels skipped by deltas or early line ends
// keep it. Decoding stops at the end-of-bitmap escape, or after the last row.
platform::Status decodeRle(std::span<const std::uint8_t> bytes, const Layout& layout,
                           const Palette& palette, RgbImage& image) {
  const bool rle4 = layout.compression == kRle4;
  const std::span<const std::uint8_t> data = bytes.subspan(layout.pixelOffset);
  for (std::size_t i = 0; i < image.sizeBytes(); i += kBytesPerPixel)
    put(image.data() + i, palette[0]);
  std::size_t pos = 0;
  RleWriter writer(image, palette);
  while (!writer.done()) {
    if (data.size() - pos < 2) return bmpError("run-length data cut short");
    const int count = data[pos];
    const std::uint8_t value = data[pos + 1];
    pos += 2;
    if (count > 0) {
      // Both nibbles of an RLE4 run alternate; an RLE8 run repeats one byte.
      for (int i = 0; i < count; ++i) writer.put(rle4 ? nibbleOrByte(&value, i % 2, true) : value);
    } else if (value == kEndOfLine) {
      writer.endLine();
    } else if (value == kEndOfBitmap) {
      break;
    } else if (value == kDelta) {
      if (data.size() - pos < 2) return bmpError("run-length data cut short");
      writer.move(data[pos], data[pos + 1]);
      pos += 2;
    } else {
      // Absolute mode: value pixels follow literally, taking (value+1)/2 bytes in RLE4, so 5
      // pixels need 3 bytes.
      const std::size_t literalBytes = rle4 ? (value + 1u) / 2 : value;
      if (data.size() - pos < literalBytes) return bmpError("run-length data cut short");
      for (int i = 0; i < value; ++i) writer.put(nibbleOrByte(data.data() + pos, i, rle4));
      // Literal data is padded to an even byte count, so 3 bytes advance pos by 4; the cap keeps
      // pos from passing the end.
      pos = std::min(data.size(), pos + literalBytes + literalBytes % 2);  // word aligned
    }
  }
  return platform::success();
}

}  // namespace

// Reads and checks the layout, bounds the image size against the file size, reads the palette,
// allocates the image, and then runs the run-length or uncompressed decoder.
platform::Result<RgbImage> decodeBmp(std::span<const std::uint8_t> bytes) {
  auto layout = readLayout(bytes);
  if (!layout) return layout.error();
  // The pixels-per-byte bound depends on compression, since run-length skips can cover many pixels
  // with few bytes.
  const std::int64_t ratio = isRle(*layout) ? kMaxRlePixelsPerByte : kMaxUncompressedPixelsPerByte;
  if (auto size = detail::checkDecodedSize(layout->width, layout->height, bytes.size(), ratio);
      !size) {
    return bmpError(size.error().message);
  }
  const Palette palette = readPalette(bytes, *layout);
  auto image = RgbImage::tryCreate(layout->width, layout->height);
  if (!image) return bmpError(image.error().message);
  auto decoded = isRle(*layout) ? decodeRle(bytes, *layout, palette, *image)
                                : decodeUncompressed(bytes, *layout, palette, *image);
  // Truncated pixel data fails the whole decode instead of returning a partial image.
  if (!decoded) return decoded.error();
  return std::move(*image);
}

}  // namespace omr::imaging
