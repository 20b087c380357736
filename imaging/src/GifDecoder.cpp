// GIF decoding with giflib's record-level reader. Only the first frame is decoded and drawn onto
// the logical screen, which starts white (the background colour is ignored, as is the rest of
// an animation); transparent pixels leave the white showing. The slurp reader is not used
// because it allocates every frame at its declared size before a single pixel is checked.

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DecodeLimits.h"
#include "omr/imaging/Decode.h"

namespace omr::imaging {
namespace {

// An LZW code of n bits stands for fewer than 2^n pixels, so a 12-bit code (1.5 bytes) yields
// under 4096 pixels: about 2730 pixels per byte at best, rounded up for headroom.
constexpr std::int64_t kMaxPixelsPerByte = 4096;
constexpr std::uint8_t kWhite = 255;
constexpr int kPaletteSize = 256;

// Interlaced frames store rows in four passes: every 8th row from 0, every 8th from 4, every
// 4th from 2, every 2nd from 1.
constexpr std::array<int, 4> kPassStart{0, 4, 2, 1};
constexpr std::array<int, 4> kPassStep{8, 8, 4, 2};

struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  std::size_t offset = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* out, int count) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const std::size_t available = reader->bytes.size() - reader->offset;
  const std::size_t n = std::min<std::size_t>(available, static_cast<std::size_t>(count));
  std::memcpy(out, reader->bytes.data() + reader->offset, n);
  reader->offset += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

platform::Error gifError(const std::string& what, int code) {
  const char* text = GifErrorString(code);
  return platform::Error{"GIF: " + what + (text ? std::string(": ") + text : std::string())};
}

// Unused palette slots and indices past a short colour table come out black.
std::array<GifColorType, kPaletteSize> paletteOf(const ColorMapObject& map) {
  std::array<GifColorType, kPaletteSize> palette{};
  const int count = std::clamp(map.ColorCount, 0, kPaletteSize);
  std::copy(map.Colors, map.Colors + count, palette.begin());
  return palette;
}

// Reads extension records up to the first image descriptor, keeping the transparent index of
// the last graphic control block seen.
platform::Result<int> skipToFirstImage(GifFileType* gif) {
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return gifError("bad record", gif->Error);
    if (type == IMAGE_DESC_RECORD_TYPE) return transparent;
    if (type == TERMINATE_RECORD_TYPE) return platform::Error{"GIF: no image in the file"};
    if (type != EXTENSION_RECORD_TYPE) return platform::Error{"GIF: unexpected record"};
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
      return gifError("bad extension", gif->Error);
    GraphicsControlBlock control;
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr &&
        DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
      transparent = control.TransparentColor;
    }
    while (block != nullptr) {
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
        return gifError("bad extension", gif->Error);
    }
  }
}

struct Frame {
  int left, top, width, height;
  bool interlaced;
  int transparent;
  std::array<GifColorType, kPaletteSize> palette;
};

void drawRow(const Frame& frame, const std::vector<GifPixelType>& indices, RgbImage& canvas,
             int frameRow) {
  std::uint8_t* out = canvas.pixel(frame.left, frame.top + frameRow);
  for (int x = 0; x < frame.width; ++x, out += kBytesPerPixel) {
    if (indices[x] == frame.transparent) continue;
    const GifColorType& colour = frame.palette[indices[x]];
    out[0] = colour.Red;
    out[1] = colour.Green;
    out[2] = colour.Blue;
  }
}

platform::Status drawFrame(GifFileType* gif, const Frame& frame, RgbImage& canvas) {
  std::vector<GifPixelType> indices(static_cast<std::size_t>(frame.width));
  const int passes = frame.interlaced ? static_cast<int>(kPassStart.size()) : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = frame.interlaced ? kPassStart[pass] : 0;
    const int step = frame.interlaced ? kPassStep[pass] : 1;
    for (int row = start; row < frame.height; row += step) {
      if (DGifGetLine(gif, indices.data(), frame.width) == GIF_ERROR) {
        return gifError("bad image data", gif->Error);
      }
      drawRow(frame, indices, canvas, row);
    }
  }
  return platform::success();
}

platform::Result<Frame> describeFrame(GifFileType* gif, int transparent) {
  if (DGifGetImageDesc(gif) == GIF_ERROR) return gifError("bad image descriptor", gif->Error);
  const GifImageDesc& desc = gif->Image;
  const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  if (map == nullptr) return platform::Error{"GIF: no colour table"};
  if (desc.Width <= 0 || desc.Height <= 0) return platform::Error{"GIF: empty frame"};
  return Frame{desc.Left,      desc.Top,    desc.Width,     desc.Height,
               desc.Interlace, transparent, paletteOf(*map)};
}

platform::Result<RgbImage> decodeFirstFrame(GifFileType* gif, std::size_t encodedBytes) {
  auto transparent = skipToFirstImage(gif);
  if (!transparent) return transparent.error();
  auto frame = describeFrame(gif, *transparent);
  if (!frame) return frame.error();
  // A frame reaching past the logical screen widens the canvas rather than being cut.
  const int width = std::max(gif->SWidth, frame->left + frame->width);
  const int height = std::max(gif->SHeight, frame->top + frame->height);
  if (auto size = detail::checkDecodedSize(width, height, encodedBytes, kMaxPixelsPerByte); !size) {
    return platform::Error{"GIF: " + size.error().message};
  }
  auto canvas = RgbImage::tryCreate(width, height, kWhite);
  if (!canvas) return platform::Error{"GIF: " + canvas.error().message};
  if (auto drawn = drawFrame(gif, *frame, *canvas); !drawn) return drawn.error();
  return std::move(*canvas);
}

}  // namespace

platform::Result<RgbImage> decodeGif(std::span<const std::uint8_t> bytes) {
  MemoryReader reader{bytes};
  int error = 0;
  GifPtr gif(DGifOpen(&reader, readFromMemory, &error));
  if (!gif) return gifError("cannot read the header", error);
  return decodeFirstFrame(gif.get(), bytes.size());
}

}  // namespace omr::imaging
