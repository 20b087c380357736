#pragma once
// The resolution a PNG's pHYs chunk declares, in dots per inch, so that a PNG scan sizes the
// layout editor's ovals the way a JPEG's JFIF density does.

#include <cstdint>
#include <filesystem>
#include <span>

#include "omr/imaging/JfifDensity.h"

namespace omr::imaging {

// Found only for PNG content (the signature decides, not the name) with a pHYs chunk before the
// image data whose unit is the metre; pixels per metre are rounded to the nearest dot per inch.
// A pHYs with unit 0 gives only an aspect ratio and is not a resolution.
JfifDensity readPngDensity(std::span<const std::uint8_t> bytes);

// Reads the head of a regular file only; anything else has no density.
JfifDensity readPngDensity(const std::filesystem::path& path);

}  // namespace omr::imaging
