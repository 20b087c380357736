#pragma once
// Pencil strokes on an answer oval, in the styles students leave.

#include "omr/imaging/RgbImage.h"
#include "omr/sheetgen/Answers.h"
#include "omr/sheetgen/Random.h"

namespace omr::sheetgen::detail {

struct OvalShape {
  double cx = 0;
  double cy = 0;
  double semiX = 0;
  double semiY = 0;
};

// `pixelsPerMm` scales the jitter and the texture with the resolution.
void drawStroke(imaging::RgbImage& page, const OvalShape& oval, FillStyle style, Random& random,
                double pixelsPerMm);

}  // namespace omr::sheetgen::detail
