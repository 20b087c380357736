#pragma once
// The resolution a PNG's pHYs chunk declares, in dots per inch, so that a PNG scan sizes the
// layout editor's ovals the way a JPEG's JFIF density does.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "omr/imaging/JfifDensity.h"

namespace omr::imaging {

// Found only for PNG content (the signature decides, not the name) with a pHYs chunk before the
// image data whose unit is the metre; pixels per metre are rounded to the nearest dot per inch.
// A pHYs with unit 0 gives only an aspect ratio and is not a resolution.
JfifDensity readPngDensity(std::span<const std::uint8_t> bytes);

// Reads the head of a regular file only; anything else has no density.
JfifDensity readPngDensity(const std::filesystem::path& path);

// The same PNG with a pHYs chunk declaring dotsPerInchX x dotsPerInchY (in pixels per metre)
// right after IHDR, any earlier pHYs left out; the image data is copied untouched, so this costs
// no decoding. Empty when the bytes are not a PNG that starts with its IHDR chunk.
std::vector<std::uint8_t> withPngDensity(std::span<const std::uint8_t> bytes, int dotsPerInchX,
                                         int dotsPerInchY);

}  // namespace omr::imaging
