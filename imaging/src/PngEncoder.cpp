// 8-bit RGB PNG encoding with libpng, written to memory through a write callback.

#include <new>
#include <string>

#include "EncodeSupport.h"
#include "FileIo.h"
#include "PngSupport.h"
#include "omr/imaging/Encode.h"

namespace omr::imaging {
namespace {

// Eight bits per channel in RGB, so each IHDR row is width times three bytes.
constexpr int kBitDepth = 8;

// Carries the output bytes for appendToMemory and the error text that onPngError fills; libpng
// reaches both through the pointers it holds.
struct EncodeState {
  EncodedImage bytes;
  detail::PngErrorText libpngError;
};

void appendToMemory(png_structp png, png_bytep data, size_t count) {
  auto* state = static_cast<EncodeState*>(png_get_io_ptr(png));
  // Running out of memory becomes png_error, which longjmps to runWriter's setjmp instead of
  // letting the exception cross libpng's C frames.
  try {
    state->bytes.insert(state->bytes.end(), data, data + count);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

// Output goes to a vector, so there is nothing to flush.
void flushNothing(png_structp) {}

void writeHeader(png_structp png, png_infop info, const RgbView& image, int densityX,
                 int densityY) {
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), kBitDepth, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // pHYs is written only when both densities are positive; otherwise the file has none.
  if (densityX > 0 && densityY > 0) {
    png_set_pHYs(png, info, detail::pixelsPerMetre(densityX), detail::pixelsPerMetre(densityY),
                 PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
}

// Everything that may longjmp happens in this frame and below it; its locals are plain data.
bool runWriter(const RgbView& image, int densityX, int densityY, EncodeState& state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state.libpngError,
                                            detail::onPngError, detail::onPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // The setjmp is armed after both structs exist, so any later png_error lands here and frees
  // them.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &state, appendToMemory, flushNothing);
  writeHeader(png, info, image, densityX, densityY);
  // Each row of the view must hold width * 3 bytes to match the IHDR written above.
  for (int y = 0; y < image.height; ++y) png_write_row(png, image.row(y));
  // Ends the file with IEND.
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

platform::Result<EncodedImage> encodePng(const RgbView& image, int densityX, int densityY) {
  // An unusable view is rejected before libpng is created.
  if (auto usable = detail::checkView("PNG", image); !usable) return usable.error();
  EncodeState state;
  if (!runWriter(image, densityX, densityY, state)) {
    return platform::Error{"PNG: " + std::string(state.libpngError.text)};
  }
  return std::move(state.bytes);
}

platform::Status writePng(const std::filesystem::path& path, const RgbView& image, int densityX,
                          int densityY) {
  auto bytes = encodePng(image, densityX, densityY);
  if (!bytes) return bytes.error();
  return detail::writeFileAtomically(path, *bytes);
}

}  // namespace omr::imaging
