#pragma once
// Writing pages as one TIFF file the way scanners do: bilevel CCITT G4 (dark where red is below
// 128) or LZW-compressed RGB, every page with the same resolution. The tests and benchmarks make
// their scanner files with it.

#include <filesystem>
#include <span>

#include "omr/imaging/RgbImage.h"
#include "omr/platform/Result.h"

namespace omr::imaging {

enum class TiffCoding { BilevelG4, RgbLzw };

// A density of 0 or less writes no resolution.
platform::Status writeTiffPages(const std::filesystem::path& path, std::span<const RgbView> pages, TiffCoding coding,
                                int dotsPerInch);

}  // namespace omr::imaging
