#pragma once
// TIFF files as office scanners write them: one or more pages, bilevel (CCITT G3/G4, PackBits,
// LZW or uncompressed, either photometric), grey, palette or RGB, 8 or 16 bits a sample, in
// strips or tiles, with any orientation tag. libtiff's warnings and errors become our Errors;
// nothing is printed and nothing ends the program.

#include <cstdint>
#include <span>

#include "omr/imaging/JfifDensity.h"
#include "omr/imaging/RgbImage.h"
#include "omr/platform/Result.h"

namespace omr::imaging {

// The pages (directories) of a TIFF file; an Error when the data is not a readable TIFF.
platform::Result<int> countTiffPages(std::span<const std::uint8_t> bytes);

// One page (0-based) turned upright by its orientation tag, with the page's resolution.
struct TiffPage {
  RgbImage image;
  JfifDensity density;
};
platform::Result<TiffPage> decodeTiffPage(std::span<const std::uint8_t> bytes, int page);

// The resolution of the first page in dots per inch: XResolution and YResolution, in inches
// unless the unit says centimetres; a unit of "none" gives only an aspect ratio and is no
// resolution. For a page turned a quarter by its orientation the two are exchanged.
JfifDensity readTiffDensity(std::span<const std::uint8_t> bytes);

}  // namespace omr::imaging
