#pragma once
// Cut-outs of the layout's image areas: the box copied from the sheet, straightened, scaled and
// sharpened, then written as a JPEG file per area. Each step is a function over pixel buffers.

#include <optional>
#include <string>

#include "EngineState.h"
#include "omr/imaging/RgbImage.h"

namespace omr::engine {

struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The bounding box of an area's corners, moved by the run's offset (never rotated).
Box areaBox(const ImageArea& area, int dx, int dy);

// The box under the run's mapping: areaBox moved by the offset under the rigid mapping; under a
// three-mark map the layout-sized box centred where the map puts the layout box's centre.
Box mappedAreaBox(const ImageArea& area, const Geometry& geometry);

// The box's pixels; parts of the box outside the image are white. Nothing for an empty or
// oversized box (over 20000 pixels a side or 40 M pixels).
std::optional<imaging::RgbImage> copyBox(const imaging::RgbView& image, const Box& box);

// Bilinear rotation about the centre in 10-bit fixed point with 8-bit weights that add up to
// 255, so even an unrotated copy loses up to two levels (255 -> 253). Target pixels whose source
// lies outside (including the last row and column) stay white.
imaging::RgbImage rotateArea(const imaging::RgbImage& source, double angle);

// Nearest-neighbour resampling to trunc(w * rate) x trunc(h * rate) with integer source
// positions; a rate of exactly 1 copies. Nothing when the result would be empty or oversized.
std::optional<imaging::RgbImage> scaleArea(const imaging::RgbImage& source, double rate);

// rotateArea followed by scaleArea, computing only the rotated pixels the scaling keeps.
std::optional<imaging::RgbImage> rotateAndScaleArea(const imaging::RgbImage& source, double angle,
                                                    double rate);

// Unsharp mask against the mean of the pixel and its existing 4-neighbours, amount rate / 15.
imaging::RgbImage sharpenArea(const imaging::RgbImage& source, int rate);

// "<base>_<nnn>.jpg".
std::string cutOutFileName(const std::string& baseName, int area);

// Writes every image area of the layout for the run in `state`; files that cannot be written
// are reported on stderr and skipped.
void exportImageAreas(const EngineState& state, const imaging::RgbView& image);

}  // namespace omr::engine
