// PNG decoding with libpng. Every colour type is expanded to 8-bit RGBA (palette, low bit
// depths and tRNS included, 16-bit samples cut to their high byte) and then composited onto
// white. Gamma chunks are ignored: scans are read as stored.

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "DecodeLimits.h"
#include "PngSupport.h"
#include "omr/imaging/Decode.h"

namespace omr::imaging {
namespace {

// Deflate expands at most 1032:1 and a 1-bit image holds 8 pixels per byte, so no valid PNG
// exceeds this many pixels per byte of file.
constexpr std::int64_t kMaxPixelsPerByte = 8 * 1032;
// Ancillary chunks we do not use (text, ICC profiles) are not worth more memory than this.
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;
constexpr std::size_t kRgbaBytes = 4;

struct DecodeState {
  std::span<const std::uint8_t> bytes;
  std::size_t offset = 0;
  RgbImage image;
  std::vector<std::uint8_t> rgba;  // one row, or the whole image when interlaced
  detail::PngErrorText libpngError;
  std::string error;
};

void readFromMemory(png_structp png, png_bytep out, size_t count) {
  auto* state = static_cast<DecodeState*>(png_get_io_ptr(png));
  if (count > state->bytes.size() - state->offset) png_error(png, "premature end of data");
  std::memcpy(out, state->bytes.data() + state->offset, count);
  state->offset += count;
}

bool acceptHeader(png_structp png, png_infop info, DecodeState& state) {
  const platform::Status size =
      detail::checkDecodedSize(png_get_image_width(png, info), png_get_image_height(png, info),
                               state.bytes.size(), kMaxPixelsPerByte);
  if (!size) state.error = size.error().message;
  return size.ok();
}

void requestRgba(png_structp png, png_infop info) {
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Adds opaque alpha only where expansion has not already produced an alpha channel.
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
}

bool allocate(png_structp png, png_infop info, bool wholeImage, DecodeState& state) {
  const auto width = static_cast<int>(png_get_image_width(png, info));
  const auto height = static_cast<int>(png_get_image_height(png, info));
  if (png_get_rowbytes(png, info) != width * kRgbaBytes) {
    state.error = "unexpected row layout";
    return false;
  }
  auto image = RgbImage::tryCreate(width, height);
  if (!image) {
    state.error = image.error().message;
    return false;
  }
  state.image = std::move(*image);
  try {
    state.rgba.resize(width * kRgbaBytes * (wholeImage ? std::size_t(height) : 1u));
  } catch (const std::bad_alloc&) {
    state.error = "out of memory";
    return false;
  }
  return true;
}

void compositeOntoWhite(const std::uint8_t* rgba, std::uint8_t* rgb, int width) {
  for (int x = 0; x < width; ++x, rgba += kRgbaBytes, rgb += kBytesPerPixel) {
    const unsigned alpha = rgba[3];
    for (int c = 0; c < 3; ++c) {
      rgb[c] = static_cast<std::uint8_t>((rgba[c] * alpha + 255u * (255u - alpha) + 127u) / 255u);
    }
  }
}

std::uint8_t* rgbaRow(DecodeState& state, int y, bool wholeImage) {
  const std::size_t rowBytes = std::size_t(state.image.width()) * kRgbaBytes;
  return state.rgba.data() + (wholeImage ? rowBytes * std::size_t(y) : 0u);
}

// Interlaced images need every pass before a row is complete, hence the whole-image buffer;
// the common non-interlaced case streams one row at a time.
void readRows(png_structp png, int passes, DecodeState& state) {
  const bool wholeImage = passes > 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < state.image.height(); ++y) {
      png_read_row(png, rgbaRow(state, y, wholeImage), nullptr);
      if (!wholeImage)
        compositeOntoWhite(rgbaRow(state, y, false), state.image.row(y), state.image.width());
    }
  }
  if (!wholeImage) return;
  for (int y = 0; y < state.image.height(); ++y) {
    compositeOntoWhite(rgbaRow(state, y, true), state.image.row(y), state.image.width());
  }
}

// Everything that may longjmp happens in this frame and below it; its locals are plain data.
bool runReader(DecodeState& state) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state.libpngError,
                                           detail::onPngError, detail::onPngWarning);
  if (png == nullptr) {
    state.error = "cannot create the libpng reader";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &state, readFromMemory);
  png_set_user_limits(png, kMaxImageDimension, kMaxImageDimension);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_read_info(png, info);
  bool ok = acceptHeader(png, info, state);
  if (ok) {
    const int passes = png_set_interlace_handling(png);
    requestRgba(png, info);
    ok = allocate(png, info, passes > 1, state);
    if (ok) readRows(png, passes, state);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

}  // namespace

platform::Result<RgbImage> decodePng(std::span<const std::uint8_t> bytes) {
  DecodeState state;
  state.bytes = bytes;
  if (!runReader(state)) {
    return platform::Error{
        "PNG: " + (state.error.empty() ? std::string(state.libpngError.text) : state.error)};
  }
  return std::move(state.image);
}

}  // namespace omr::imaging
