// JPEG encoding with libjpeg: defaults, quality with baseline tables, JFIF density in dots per
// inch when known, one scan line at a time.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "EncodeSupport.h"
#include "FileIo.h"
#include "JpegErrorManager.h"
#include "omr/imaging/Encode.h"

namespace omr::imaging {
namespace {

constexpr UINT8 kDensityUnitDotsPerInch = 1;
constexpr int kMaxDensity = 65535;  // the JFIF fields are 16 bits

struct EncodeState {
  unsigned char* buffer = nullptr;  // allocated by libjpeg's memory destination; we free it
  unsigned long size = 0;
  std::string error;
};

void setDensity(jpeg_compress_struct& cinfo, int densityX, int densityY) {
  if (densityX <= 0 || densityY <= 0) return;
  cinfo.density_unit = kDensityUnitDotsPerInch;
  cinfo.X_density = static_cast<UINT16>(std::min(densityX, kMaxDensity));
  cinfo.Y_density = static_cast<UINT16>(std::min(densityY, kMaxDensity));
}

// Everything that may longjmp happens in this frame and below it; its locals are plain data.
bool runCompressor(const RgbView& image, int quality, int densityX, int densityY,
                   EncodeState& state) {
  jpeg_compress_struct cinfo;
  detail::JpegErrorManager errors;
  cinfo.err = detail::installErrorManager(errors);
  if (setjmp(errors.jump)) {
    state.error = errors.message;
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &state.buffer, &state.size);
  cinfo.image_width = static_cast<JDIMENSION>(image.width);
  cinfo.image_height = static_cast<JDIMENSION>(image.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  setDensity(cinfo, densityX, densityY);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg takes non-const rows but only reads them.
    auto* row = const_cast<JSAMPLE*>(image.row(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

platform::Result<EncodedImage> encodeJpeg(const RgbView& image, int quality, int densityX,
                                          int densityY) {
  if (auto usable = detail::checkView("JPEG", image); !usable) return usable.error();
  EncodeState state;
  const bool ok = runCompressor(image, quality, densityX, densityY, state);
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(state.buffer, &std::free);
  if (!ok) return platform::Error{"JPEG: " + state.error};
  return EncodedImage(state.buffer, state.buffer + state.size);
}

platform::Status writeJpeg(const std::filesystem::path& path, const RgbView& image, int quality,
                           int densityX, int densityY) {
  auto bytes = encodeJpeg(image, quality, densityX, densityY);
  if (!bytes) return bytes.error();
  return detail::writeFileAtomically(path, *bytes);
}

}  // namespace omr::imaging
