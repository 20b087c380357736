/*
 * Builds the fixtures that the imaging tests share: synthetic RGB images and ways to compare them,
 * whole-file reads and writes, a temporary folder that removes itself, and encoders that call
 * libjpeg, libpng and giflib directly to produce the JPEG, PNG and GIF layouts a test describes.
 * Each encoder collects its output in memory. libjpeg fills a buffer that is copied out and then
 * freed, while libpng and giflib go through write callbacks that append to a Bytes vector passed
 * as their user pointer. PNG and GIF failures surface as std::runtime_error, and JPEG errors are
 * left to libjpeg's standard handler.
 */
#include "TestImages.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace omr::imaging::test {

RgbImage gradientImage(int width, int height) {
  RgbImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.pixel(x, y);
      // Each channel spans 0..255 along its axis, and max(1, ...) keeps a one-pixel-wide or
      // one-pixel-high image from dividing by zero. For width 5, x = 2 gives 2 * 255 / 4 = 127 and
      // x = 4 gives 255.
      p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
      // Blue runs along the diagonal, from 0 at (0, 0) to 255 at the far corner, where x + y
      // equals width + height - 2.
      p[2] = static_cast<std::uint8_t>((x + y) * 255 / std::max(1, width + height - 2));
    }
  }
  return image;
}

RgbImage greyImage(int width, int height) {
  RgbImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // For example, (3, 2) gives 21 + 26 = 47. The modulo wraps the ramp so that images wider
      // than 256 / 7 columns repeat values.
      const auto v = static_cast<std::uint8_t>((x * 7 + y * 13) % 256);
      std::uint8_t* p = image.pixel(x, y);
      p[0] = p[1] = p[2] = v;
    }
  }
  return image;
}

Rgb pixelAt(const RgbImage& image, int x, int y) {
  const std::uint8_t* p = image.pixel(x, y);
  return {p[0], p[1], p[2]};
}

int maxDifference(const RgbImage& a, const RgbImage& b) {
  int worst = 0;
  // Walks a's buffer byte by byte, so b must hold at least as many bytes. The result lies in
  // 0..255.
  for (std::size_t i = 0; i < a.sizeBytes(); ++i) {
    worst = std::max(worst, std::abs(a.data()[i] - b.data()[i]));
  }
  return worst;
}

double meanDifference(const RgbImage& a, const RgbImage& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.sizeBytes(); ++i) sum += std::abs(a.data()[i] - b.data()[i]);
  // Averages over samples rather than pixels, so each pixel contributes three terms.
  return sum / static_cast<double>(a.sizeBytes());
}

Bytes readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole stream. A file that cannot be opened gives an empty vector instead of an
  // error.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

ScratchDir::ScratchDir() {
  // The counter is shared by every ScratchDir in the process. Together with the process id, it
  // gives distinct names both within one run and across concurrent test processes.
  static std::atomic<int> counter{0};
  m_path = std::filesystem::temp_directory_path() /
           ("omr-imaging-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Clears any folder of the same name left by an earlier process that had the same id, so each
  // test starts empty.
  std::filesystem::remove_all(m_path);
  std::filesystem::create_directories(m_path);
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // Uses the error_code overload so that the destructor never throws when removal fails.
  std::filesystem::remove_all(m_path, ignored);
}

// ---- JPEG variants (libjpeg's default error handler is fine here: the input is ours) ----

namespace {

Bytes cmykSamples(const RgbImage& image) {
  Bytes cmyk;
  // Writes four samples for every three input bytes.
  cmyk.reserve(image.sizeBytes() / 3 * 4);
  for (std::size_t i = 0; i < image.sizeBytes(); i += 3) {
    const std::uint8_t* p = image.data() + i;
    // Inverted (Adobe) ink: the stored K is the brightest channel, C/M/Y the channel relative
    // to it, so that C * K / 255 gives back the red value and so on.
    const int k = std::max({int{p[0]}, int{p[1]}, int{p[2]}, 1});
    // Samples are rounded to nearest by adding k / 2, and k is at least 1, so black pixels never
    // divide by zero. For example, (200, 100, 50) gives k = 200 and stores 255, 128, 64, 200.
    for (int c = 0; c < 3; ++c) cmyk.push_back(static_cast<std::uint8_t>((p[c] * 255 + k / 2) / k));
    cmyk.push_back(static_cast<std::uint8_t>(k));
  }
  return cmyk;
}

Bytes greySamples(const RgbImage& image) {
  Bytes grey;
  // Keeps every third byte, which is the red sample of each pixel.
  for (std::size_t i = 0; i < image.sizeBytes(); i += 3) grey.push_back(image.data()[i]);
  return grey;
}

}  // namespace

Bytes encodeJpegVariant(const RgbImage& image, JpegVariant variant, int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  // The error manager must be attached before jpeg_create_compress, because creation can already
  // report errors.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates and grows the buffer itself; buffer and size become final only at
  // jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(image.width());
  cinfo.image_height = static_cast<JDIMENSION>(image.height());

  Bytes samples;
  switch (variant) {
    case JpegVariant::Progressive:
      cinfo.input_components = 3;
      cinfo.in_color_space = JCS_RGB;
      samples.assign(image.data(), image.data() + image.sizeBytes());
      break;
    case JpegVariant::Greyscale:
      cinfo.input_components = 1;
      cinfo.in_color_space = JCS_GRAYSCALE;
      samples = greySamples(image);
      break;
    case JpegVariant::AdobeCmyk:
    case JpegVariant::AdobeYcck:
      cinfo.input_components = 4;
      cinfo.in_color_space = JCS_CMYK;
      samples = cmykSamples(image);
      break;
  }
  // jpeg_set_defaults reads in_color_space and input_components, so it has to come after the
  // switch. The TRUE passed to jpeg_set_quality limits the quantisation tables to baseline values.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  if (variant == JpegVariant::Progressive) jpeg_simple_progression(&cinfo);
  // Both CMYK colour spaces make libjpeg write the Adobe marker.
  if (variant == JpegVariant::AdobeYcck) jpeg_set_colorspace(&cinfo, JCS_YCCK);
  if (variant == JpegVariant::AdobeCmyk) jpeg_set_colorspace(&cinfo, JCS_CMYK);
  jpeg_start_compress(&cinfo, TRUE);
  // Samples are packed tightly: width times components bytes per row, which is 1 for greyscale, 3
  // for progressive and 4 for both CMYK variants.
  const std::size_t rowBytes = std::size_t(image.width()) * std::size_t(cinfo.input_components);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = samples.data() + rowBytes * cinfo.next_scanline;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The data is copied into a vector before the buffer that libjpeg allocated is released with
  // free.
  Bytes bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// ---- PNG variants ----

namespace {

void appendPng(png_structp png, png_bytep data, size_t count) {
  // The user pointer is the Bytes vector handed to png_set_write_fn.
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}

void setTransparency(png_structp png, png_infop info, const PngSpec& spec) {
  // Palette alpha gives one tRNS value per palette entry, and transparentGrey at its default of -1
  // adds no grey key.
  if (!spec.alpha.empty()) {
    png_set_tRNS(png, info, spec.alpha.data(), static_cast<int>(spec.alpha.size()), nullptr);
  }
  if (spec.transparentGrey >= 0) {
    png_color_16 key{};
    key.gray = static_cast<png_uint_16>(spec.transparentGrey);
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
}

}  // namespace

Bytes encodePngSpec(const PngSpec& spec) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng longjmps back here on any error, after which both structs are destroyed before the
  // exception leaves.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("test PNG encoding failed");
  }
  // The flush callback is null because the output is only appended in memory.
  png_set_write_fn(png, &out, appendPng, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width),
               static_cast<png_uint_32>(spec.height), spec.bitDepth, spec.colourType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  for (const Rgb& c : spec.palette) palette.push_back({c[0], c[1], c[2]});
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  setTransparency(png, info, spec);
  std::vector<png_bytep> rows;
  // libpng borrows these pointers into spec.rows, so spec must stay alive and unchanged until
  // png_write_png returns.
  for (const Bytes& row : spec.rows) rows.push_back(const_cast<png_bytep>(row.data()));
  png_set_rows(png, info, rows.data());
  // PNG_TRANSFORM_IDENTITY writes the rows exactly as given, so each row must already be packed
  // for spec.bitDepth and spec.colourType.
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// ---- GIF variants ----

namespace {

int appendGif(GifFileType* gif, const GifByteType* data, int count) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + count);
  // Returning count tells giflib that every byte was taken.
  return count;
}

void check(int result) {
  if (result == GIF_ERROR) throw std::runtime_error("test GIF encoding failed");
}

void putTransparency(GifFileType* gif, int index) {
  // The fields are: disposal unspecified, no user input, zero delay, and the transparent palette
  // index.
  GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, index};
  GifByteType block[4];
  // The encoded extension is four bytes, and its length comes back from the call.
  const auto length = EGifGCBToExtension(&control, block);
  check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), block));
}

// giflib wants the rows of an interlaced frame in stored order (pass by pass).
std::vector<int> storedRowOrder(int height, bool interlaced) {
  std::vector<int> order;
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  // Interlaced rows follow the four GIF passes. For height 10 the order is 0, 8, then 4, then 2,
  // 6, then 1, 3, 5, 7, 9.
  const int start[] = {0, 4, 2, 1};
  const int step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = start[pass]; y < height; y += step[pass]) order.push_back(y);
  }
  return order;
}

}  // namespace

Bytes encodeGifSpec(const GifSpec& spec) {
  Bytes out;
  int error = 0;
  // out becomes the GIF's UserData, which appendGif appends to.
  GifFileType* gif = EGifOpen(&out, appendGif, &error);
  std::vector<GifColorType> colours;
  for (const Rgb& c : spec.palette) colours.push_back({c[0], c[1], c[2]});
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  // true selects the GIF89 version, which the graphics control extension belongs to.
  EGifSetGifVersion(gif, true);
  // Passes colour resolution 8 and background index 0; the palette goes either here as the global
  // map or below as the frame's local map.
  check(EGifPutScreenDesc(gif, spec.screenWidth, spec.screenHeight, 8, 0,
                          spec.globalPalette ? map : nullptr));
  // The control extension has to be written before the image descriptor of the frame it applies
  // to.
  if (spec.transparentIndex >= 0) putTransparency(gif, spec.transparentIndex);
  check(EGifPutImageDesc(gif, spec.left, spec.top, spec.width, spec.height, spec.interlaced,
                         spec.globalPalette ? nullptr : map));
  for (int y : storedRowOrder(spec.height, spec.interlaced)) {
    // pixels is in display order, so row y spans y * width to (y + 1) * width and pixels needs
    // width * height entries.
    Bytes row(spec.pixels.begin() + y * spec.width, spec.pixels.begin() + (y + 1) * spec.width);
    check(EGifPutLine(gif, row.data(), spec.width));
  }
  if (spec.secondFrame) {
    // The extra frame covers the whole screen from (0, 0), is not interlaced, has no local map and
    // every index is 0.
    check(EGifPutImageDesc(gif, 0, 0, spec.screenWidth, spec.screenHeight, false, nullptr));
    Bytes row(static_cast<std::size_t>(spec.screenWidth), 0);
    for (int y = 0; y < spec.screenHeight; ++y)
      check(EGifPutLine(gif, row.data(), spec.screenWidth));
  }
  check(EGifCloseFile(gif, &error));
  // The map is released only after the file has been closed.
  GifFreeMapObject(map);
  return out;
}

}  // namespace omr::imaging::test
