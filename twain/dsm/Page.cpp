/*
 * Turns a Page into a native-transfer bitmap: a header, a grey palette for line-art and grey
 * pages, and rows padded to four bytes and stored bottom-up. copyRow converts the source rows one
 * at a time, reordering colour bytes and inverting line art to match the palette.
 */
#include "Page.h"

#include <cmath>
#include <cstring>

namespace omr::twain {
namespace {

constexpr double kMetresPerInch = 0.0254;

int bitsPerPixel(PixelKind kind) {
  switch (kind) {
    case PixelKind::BlackWhite: return 1;
    case PixelKind::Gray: return 8;
    case PixelKind::Rgb: return 24;
  }
  // Reached only for a value outside the enum, which is treated as colour.
  return 24;
}

std::uint32_t paletteSize(PixelKind kind) {
  switch (kind) {
    case PixelKind::BlackWhite: return 2;
    case PixelKind::Gray: return 256;
    case PixelKind::Rgb: return 0;
  }
  return 0;
}

void fillPalette(TW_RGBQUAD* palette, PixelKind kind) {
  const std::uint32_t entries = paletteSize(kind);
  for (std::uint32_t i = 0; i < entries; ++i) {
    // Black and white: index 0 black, 1 white. Grey: the ramp.
    const auto level = static_cast<TW_UINT8>(kind == PixelKind::BlackWhite ? i * 255 : i);
    palette[i] = {level, level, level, 0};
  }
}

// Copies one top-down source row into a DIB row: BGR order for colour, and line art inverted
// because the DIB's index 1 is white.
void copyRow(const Page& page, const std::uint8_t* from, std::uint8_t* to) {
  switch (page.kind) {
    case PixelKind::BlackWhite:
      for (std::size_t i = 0; i < page.rowBytes(); ++i) to[i] = static_cast<std::uint8_t>(~from[i]);
      break;
    case PixelKind::Gray:
      std::memcpy(to, from, page.rowBytes());
      break;
    case PixelKind::Rgb:
      for (int x = 0; x < page.width; ++x) {
        to[3 * x] = from[3 * x + 2];
        to[3 * x + 1] = from[3 * x + 1];
        to[3 * x + 2] = from[3 * x];
      }
      break;
  }
}

}  // namespace

std::size_t Page::rowBytes() const {
  const auto w = static_cast<std::size_t>(width);
  switch (kind) {
    // Bits round up to whole bytes: a 10-pixel line-art row takes 2 bytes.
    case PixelKind::BlackWhite: return (w + 7) / 8;
    case PixelKind::Gray: return w;
    case PixelKind::Rgb: return 3 * w;
  }
  return 3 * w;
}

std::int32_t pixelsPerMetre(double dotsPerInch) {
  // 300 dpi gives 300 / 0.0254 = 11811.02, stored as 11811; an unknown 0 dpi stays 0.
  return static_cast<std::int32_t>(std::lround(dotsPerInch / kMetresPerInch));
}

TW_HANDLE makeDib(const Page& page) {
  // Rejects empty pages and pixel buffers too short for height full rows, so the copy below never
  // reads past the buffer.
  if (page.width <= 0 || page.height <= 0 ||
      page.pixels.size() < page.rowBytes() * static_cast<std::size_t>(page.height)) {
    return nullptr;
  }
  const int bits = bitsPerPixel(page.kind);
  // Each DIB row is padded to a multiple of 32 bits: 10 colour pixels are 240 bits, rounded up to
  // 256, so 32 bytes; 10 line-art pixels take 4 bytes.
  const std::size_t dibRowBytes = ((static_cast<std::size_t>(page.width) * bits + 31) / 32) * 4;
  const std::uint32_t colours = paletteSize(page.kind);
  // The palette follows the header directly; colour pages have none.
  const std::size_t headerBytes = sizeof(TW_BITMAPINFOHEADER) + colours * sizeof(TW_RGBQUAD);
  const std::size_t imageBytes = dibRowBytes * static_cast<std::size_t>(page.height);
  TW_HANDLE handle = twHandleAlloc(headerBytes + imageBytes);
  if (handle == nullptr) return nullptr;

  auto* bytes = static_cast<std::uint8_t*>(twHandleLock(handle));
  TW_BITMAPINFOHEADER header{};
  header.biSize = sizeof(TW_BITMAPINFOHEADER);
  header.biWidth = page.width;
  header.biHeight = page.height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<TW_UINT16>(bits);
  header.biSizeImage = static_cast<TW_UINT32>(imageBytes);
  header.biXPelsPerMeter = pixelsPerMetre(page.dotsPerInch);
  header.biYPelsPerMeter = header.biXPelsPerMeter;
  // biClrUsed gives the palette length; biCompression stays zero from the value-initialised
  // header.
  header.biClrUsed = colours;
  std::memcpy(bytes, &header, sizeof header);
  fillPalette(reinterpret_cast<TW_RGBQUAD*>(bytes + sizeof header), page.kind);

  std::uint8_t* rows = bytes + headerBytes;
  for (int y = 0; y < page.height; ++y) {
    const std::uint8_t* from = page.pixels.data() + page.rowBytes() * static_cast<std::size_t>(y);
    // A positive biHeight means bottom-up rows, so source row 0 goes to the last DIB row.
    copyRow(page, from, rows + dibRowBytes * static_cast<std::size_t>(page.height - 1 - y));
  }
  // The handle is returned unlocked.
  twHandleUnlock(handle);
  return handle;
}

}  // namespace omr::twain
