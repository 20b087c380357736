#pragma once
// Scaling a page to its output size.

#include "omr/capture/PageGeometry.h"
#include "omr/imaging/RgbImage.h"

namespace omr::capture {

// Every output pixel is the mean of the page pixels it covers (at least one), so thin printed
// lines fade rather than vanish when a page is shrunk.
imaging::RgbImage stretchImage(const imaging::RgbView& page, PixelSize size);

}  // namespace omr::capture
