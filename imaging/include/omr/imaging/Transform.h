#pragma once
// In-place reorientation of a pixel buffer.

#include "omr/imaging/RgbImage.h"

namespace omr::imaging {

// Reverses the order of the rows.
void flipVertically(RgbImage& image);

// Reverses the order of the rows and of the pixels inside every row (an upside-down sheet).
void rotate180(RgbImage& image);

}  // namespace omr::imaging
