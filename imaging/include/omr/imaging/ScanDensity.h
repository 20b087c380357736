#pragma once
// The resolution of a scan for the recognition engine: a JPEG's JFIF density read the engine's
// old way (omr/imaging/JfifDensity.h), else a PNG's pHYs or a TIFF's X/YResolution. BMP and GIF
// scans, and files without any of these, have no density.

#include <filesystem>

#include "omr/imaging/JfifDensity.h"

namespace omr::imaging {

JfifDensity readScanDensity(const std::filesystem::path& path);

}  // namespace omr::imaging
