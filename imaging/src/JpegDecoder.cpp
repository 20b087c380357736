// JPEG decoding with libjpeg-turbo.
//
// Running out of data before the last row is decoded is an error here, although libjpeg
// would pad the rest of the image with grey: a half-grey answer sheet would be read as marks
// missing, which is worse than reporting the file as unreadable. The same holds for a file
// that merely lacks its end-of-image marker, since libjpeg reads ahead for it while decoding
// the last rows, and for a marker met where image data should be. Other corrupt-data warnings
// (stray bytes between markers and the like) are tolerated, as most viewers do.

#include <cstring>
#include <string>
#include <vector>

#include <jerror.h>

#include "DecodeLimits.h"
#include "JpegErrorManager.h"
#include "omr/imaging/Decode.h"

namespace omr::imaging {
namespace {

// A blank page compresses to about 2 bits per 8 x 8 block in a baseline greyscale JPEG and to
// about 1 bit per block in a progressive one (512 pixels per byte); 4096 leaves ample room and
// still keeps a few hundred bytes from claiming a gigapixel.
constexpr std::int64_t kMaxPixelsPerByte = 4096;
// Real progressive files have around ten scans; thousands of tiny scans only burn time.
constexpr int kMaxScans = 500;
// Covers the coefficient buffers of the largest progressive image the size limits admit
// (kMaxImagePixels with four components at 2 bytes per coefficient: 800 MB).
constexpr long kMaxWorkingMemory = 1024L * 1024 * 1024;

struct DecodeState {
  std::span<const std::uint8_t> bytes;
  RgbImage image;
  std::vector<std::uint8_t> cmykRow;
  std::string error;
};

void limitScans(j_common_ptr cinfo) {
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number > kMaxScans) detail::failJpeg(cinfo, "too many scans");
}

bool acceptHeader(const jpeg_decompress_struct& cinfo, DecodeState& state) {
  const platform::Status size = detail::checkDecodedSize(cinfo.image_width, cinfo.image_height,
                                                         state.bytes.size(), kMaxPixelsPerByte);
  if (!size) state.error = size.error().message;
  return size.ok();
}

bool isCmyk(const jpeg_decompress_struct& cinfo) {
  return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

bool allocateOutput(const jpeg_decompress_struct& cinfo, DecodeState& state) {
  auto image = RgbImage::tryCreate(static_cast<int>(cinfo.output_width),
                                   static_cast<int>(cinfo.output_height));
  if (!image) {
    state.error = image.error().message;
    return false;
  }
  state.image = std::move(*image);
  try {
    if (cinfo.out_color_components == 4) state.cmykRow.resize(cinfo.output_width * 4u);
  } catch (...) {
    state.error = "out of memory";
    return false;
  }
  return true;
}

std::uint8_t scaled(unsigned a, unsigned b) {
  return static_cast<std::uint8_t>((a * b + 127) / 255);
}

// Adobe applications store CMYK inverted (0 = full ink), and practically every CMYK JPEG comes
// from them; a file without the Adobe marker is taken to use plain CMYK.
void cmykRowToRgb(const std::uint8_t* cmyk, std::uint8_t* rgb, int width, bool inverted) {
  for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int c = 0; c < 3; ++c) {
      const unsigned ink = inverted ? cmyk[c] : 255u - cmyk[c];
      rgb[c] = scaled(ink, k);
    }
  }
}

bool readRows(jpeg_decompress_struct& cinfo, DecodeState& state) {
  const bool cmyk = cinfo.out_color_components == 4;
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW row = cmyk ? state.cmykRow.data() : state.image.row(y);
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) return false;
    if (cmyk) {
      cmykRowToRgb(row, state.image.row(y), state.image.width(), cinfo.saw_Adobe_marker);
    }
  }
  return true;
}

// Everything that may longjmp happens in this frame and below it; its locals are plain data,
// so the jump skips no destructor.
bool runDecompressor(DecodeState& state) {
  jpeg_decompress_struct cinfo;
  detail::JpegErrorManager errors;
  jpeg_progress_mgr progress{};
  cinfo.err = detail::installErrorManager(errors);
  errors.failOnMissingData = true;
  if (setjmp(errors.jump)) {
    state.error = errors.message;
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxWorkingMemory;
  progress.progress_monitor = limitScans;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, state.bytes.data(), static_cast<unsigned long>(state.bytes.size()));
  jpeg_read_header(&cinfo, TRUE);

  bool ok = acceptHeader(cinfo, state);
  if (ok) {
    cinfo.out_color_space = isCmyk(cinfo) ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    ok = allocateOutput(cinfo, state) && readRows(cinfo, state);
    if (!ok && state.error.empty()) state.error = "JPEG decoder stalled";
  }
  // Not jpeg_finish_decompress: once every row is out, what follows is of no interest.
  jpeg_destroy_decompress(&cinfo);
  return ok;
}

}  // namespace

platform::Result<RgbImage> decodeJpeg(std::span<const std::uint8_t> bytes) {
  DecodeState state;
  state.bytes = bytes;
  if (!runDecompressor(state)) return platform::Error{"JPEG: " + state.error};
  return std::move(state.image);
}

}  // namespace omr::imaging
