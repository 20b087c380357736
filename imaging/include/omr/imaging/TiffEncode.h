#pragma once
// Writing pages as one TIFF file the way scanners do: bilevel CCITT G4 (dark where red is below
// 128) or LZW-compressed RGB, every page with the same resolution; and setting the resolution of
// a TIFF file that a tool wrote.

#include <cstdint>
#include <filesystem>
#include <span>

#include "omr/imaging/RgbImage.h"
#include "omr/platform/Result.h"

namespace omr::imaging {

enum class TiffCoding { BilevelG4, RgbLzw };

// A density of 0 or less writes no resolution.
platform::Status writeTiffPages(const std::filesystem::path& path, std::span<const RgbView> pages, TiffCoding coding,
                                int dotsPerInchX, int dotsPerInchY);
platform::Status writeTiffPages(const std::filesystem::path& path, std::span<const RgbView> pages, TiffCoding coding,
                                int dotsPerInch);

// The coding that keeps the page as it is: G4 when every pixel is black or white, else RGB.
TiffCoding losslessTiffCoding(const RgbView& page);

// CCITT fax data as a PDF stores it, with its filter's parameters.
struct CcittData {
  enum class Coding { Group3OneD, Group3TwoD, Group4 } coding = Coding::Group4;
  int width = 0;
  int height = 0;
  bool blackIs1 = false;  // the filter's BlackIs1: set bits show black
  bool byteAligned = false;
  std::span<const std::uint8_t> data;
};
// The data as a one-page bilevel TIFF, uncompressed and unchanged: no pixel is decoded.
// Byte-aligned G4 data has no TIFF form and is refused.
platform::Status writeCcittTiff(const std::filesystem::path& path, const CcittData& ccitt, int dotsPerInchX,
                                int dotsPerInchY);

// Rewrites the first page's resolution in place (in inches); the pixels stay untouched.
platform::Status setTiffDensity(const std::filesystem::path& path, int dotsPerInchX, int dotsPerInchY);

}  // namespace omr::imaging
