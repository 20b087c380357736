#pragma once
// Fixtures shared by the imaging tests: synthetic images, a scratch folder, and encoders for
// the variants our own writers do not produce (progressive, greyscale and CMYK JPEG; PNG of
// every colour type; GIF with offset, interlaced or transparent frames).

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "omr/imaging/RgbImage.h"

namespace omr::imaging::test {

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<std::uint8_t, 3>;

// Smooth colour ramps (red across, green down, blue diagonal): every pixel distinct enough to
// catch swapped channels, flipped rows or shifted columns, and smooth enough for JPEG.
RgbImage gradientImage(int width, int height);
RgbImage greyImage(int width, int height);
Rgb pixelAt(const RgbImage& image, int x, int y);
// Largest and mean absolute difference over all samples; the images must have equal sizes.
int maxDifference(const RgbImage& a, const RgbImage& b);
double meanDifference(const RgbImage& a, const RgbImage& b);

Bytes readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// A fresh folder under the system temporary directory, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

enum class JpegVariant { Progressive, Greyscale, AdobeCmyk, AdobeYcck };
// Encodes with libjpeg directly. Greyscale takes the red channel; the CMYK variants store the
// inverted ink values Adobe applications write.
Bytes encodeJpegVariant(const RgbImage& image, JpegVariant variant, int quality = 95);

struct PngSpec {
  int width = 0;
  int height = 0;
  int colourType = 0;  // PNG_COLOR_TYPE_*
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<Bytes> rows;          // packed rows as libpng takes them
  std::vector<Rgb> palette;         // for palette images
  std::vector<std::uint8_t> alpha;  // tRNS alpha per palette entry
  int transparentGrey = -1;         // tRNS grey key
};
Bytes encodePngSpec(const PngSpec& spec);

struct GifSpec {
  int screenWidth = 0;
  int screenHeight = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool interlaced = false;
  int transparentIndex = -1;
  bool globalPalette = true;
  std::vector<Rgb> palette;          // power-of-two size
  std::vector<std::uint8_t> pixels;  // frame indices, row by row in display order
  bool secondFrame = false;          // appends a frame of index 0 over the whole screen
};
Bytes encodeGifSpec(const GifSpec& spec);

}  // namespace omr::imaging::test
