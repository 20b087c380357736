// 8-bit GIF encoding with giflib, for generated test sheets. A grey image (every pixel with
// equal components) gets a 256-level grey palette and survives exactly; anything else is mapped
// to the nearest colour of a 6 x 7 x 6 cube (more levels for green, to which the eye is most
// sensitive), without dithering.

#include <gif_lib.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "EncodeSupport.h"
#include "FileIo.h"
#include "omr/imaging/Encode.h"

namespace omr::imaging {
namespace {

// The palette always has 256 entries, matching the 8-bit colour depth written in the screen
// descriptor.
constexpr int kPaletteSize = 256;
constexpr int kColourDepthBits = 8;
// encodeGif checks this limit because width and height are stored in 16-bit fields.
constexpr int kMaxGifDimension = 65535;  // 16-bit size fields
// The cube has 6 * 7 * 6 = 252 colours, so palette indices 252 to 255 stay black and unused.
constexpr int kRedLevels = 6;
constexpr int kGreenLevels = 7;
constexpr int kBlueLevels = 6;

struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMapPtr = std::unique_ptr<ColorMapObject, MapDeleter>;

// giflib calls this with the EncodedImage that EGifOpen stored as UserData, appending bytes as
// they are produced.
int writeToMemory(GifFileType* gif, const GifByteType* data, int count) {
  auto* out = static_cast<EncodedImage*>(gif->UserData);
  try {
    out->insert(out->end(), data, data + count);
  } catch (const std::bad_alloc&) {
    return 0;  // giflib reports a short write as an error
  }
  return count;
}

// Scans the whole image; a single pixel with unequal components selects the colour cube.
bool isGrey(const RgbView& image) {
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* p = image.row(y);
    for (int x = 0; x < image.width; ++x, p += kBytesPerPixel) {
      if (p[0] != p[1] || p[1] != p[2]) return false;
    }
  }
  return true;
}

// level rounds to the nearest step; for example 200 with 6 levels gives (1000 + 127) / 255 = 4,
// and levelValue(4, 6) maps that back to 204.
int level(std::uint8_t value, int levels) { return (value * (levels - 1) + 127) / 255; }
GifByteType levelValue(int level, int levels) {
  return static_cast<GifByteType>(level * 255 / (levels - 1));
}

ColourMapPtr makePalette(bool grey) {
  std::vector<GifColorType> colours(kPaletteSize, GifColorType{0, 0, 0});
  if (grey) {
    for (int i = 0; i < kPaletteSize; ++i) {
      const auto v = static_cast<GifByteType>(i);
      colours[i] = {v, v, v};
    }
  } else {
    for (int r = 0; r < kRedLevels; ++r)
      for (int g = 0; g < kGreenLevels; ++g)
        for (int b = 0; b < kBlueLevels; ++b) {
          // The index formula is the same one paletteIndex uses, so an encoded pixel always points
          // at its own cube colour; the largest index is (5 * 7 + 6) * 6 + 5 = 251.
          colours[(r * kGreenLevels + g) * kBlueLevels + b] = {
              levelValue(r, kRedLevels), levelValue(g, kGreenLevels), levelValue(b, kBlueLevels)};
        }
  }
  return ColourMapPtr(GifMakeMapObject(kPaletteSize, colours.data()));
}

GifPixelType paletteIndex(const std::uint8_t* p, bool grey) {
  // Grey entry i is (i, i, i), so the red byte itself is the index.
  if (grey) return p[0];
  return static_cast<GifPixelType>(
      (level(p[0], kRedLevels) * kGreenLevels + level(p[1], kGreenLevels)) * kBlueLevels +
      level(p[2], kBlueLevels));
}

bool writeFrame(GifFileType* gif, const RgbView& image, bool grey) {
  // Writes one frame at the origin, not interlaced and with no local colour table, so it uses the
  // screen palette.
  if (EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) == GIF_ERROR) {
    return false;
  }
  std::vector<GifPixelType> line(static_cast<std::size_t>(image.width));
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* p = image.row(y);
    for (int x = 0; x < image.width; ++x, p += kBytesPerPixel) line[x] = paletteIndex(p, grey);
    if (EGifPutLine(gif, line.data(), image.width) == GIF_ERROR) return false;
  }
  return true;
}

}  // namespace

platform::Result<EncodedImage> encodeGif(const RgbView& image) {
  if (auto usable = detail::checkView("GIF", image); !usable) return usable.error();
  if (image.width > kMaxGifDimension || image.height > kMaxGifDimension) {
    return platform::Error{"GIF: image too large"};
  }
  const bool grey = isGrey(image);
  ColourMapPtr palette = makePalette(grey);
  if (!palette) return platform::Error{"GIF: out of memory"};
  EncodedImage bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, writeToMemory, &error);
  if (gif == nullptr) return platform::Error{"GIF: " + std::string(GifErrorString(error))};
  // The frame is written only if the screen descriptor succeeded.
  bool ok = EGifPutScreenDesc(gif, image.width, image.height, kColourDepthBits, 0, palette.get()) !=
                GIF_ERROR &&
            writeFrame(gif, image, grey);
  // The code is read before closing because closing frees the handle.
  if (!ok) error = gif->Error;
  // Closing writes the trailer, and frees the handle whether or not that succeeds.
  if (EGifCloseFile(gif, ok ? &error : nullptr) == GIF_ERROR) ok = false;
  if (!ok) return platform::Error{"GIF: " + std::string(GifErrorString(error))};
  return bytes;
}

// Encoding happens fully before the file is written, so a failed encode leaves the target
// untouched.
platform::Status writeGif(const std::filesystem::path& path, const RgbView& image) {
  auto bytes = encodeGif(image);
  if (!bytes) return bytes.error();
  return detail::writeFileAtomically(path, *bytes);
}

}  // namespace omr::imaging
