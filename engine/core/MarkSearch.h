#pragma once
// The registration-mark search: at every candidate centre of a window around the mark's layout
// position, count the dark pixels inside a disc of the mark's radius, and keep the first
// candidate with the highest count.

#include "Layout.h"
#include "omr/imaging/RgbImage.h"

namespace omr::engine {

struct MarkSearchParams {
  int radius = 14;
  int darkBelow = 150;         // a pixel is dark when its red component is below this
  bool highResolution = false;  // samples every second candidate and pixel
  bool wideWindow = false;
  bool doubledWindow = false;   // both densities of the image are 450 dpi or more
};

struct FoundMark {
  Point position{0, 0};
  int count = 0;
};

// Window sizes in pixels (horizontal, vertical).
struct SearchWindow {
  int horizontal;
  int vertical;
};
SearchWindow searchWindow(const MarkSearchParams& params);

// The search as defined: every candidate, every disc offset. Slow; kept as the reference the
// fast search is tested against.
FoundMark searchMarkBruteForce(const imaging::RgbView& image, Point layoutPosition,
                               const MarkSearchParams& params);

// The same result from row prefix sums of the dark mask: each candidate costs one lookup pair
// per disc row inside the image instead of one test per disc pixel. Only the image's pixels are
// read and summed, so a radius of any size costs no more than the image itself.
FoundMark searchMark(const imaging::RgbView& image, Point layoutPosition,
                     const MarkSearchParams& params);

// Tints every disc pixel inside the image that the search around layoutPosition examines; like
// the search, it works only over the image.
void paintSearchedDiscs(imaging::RgbImage& image, Point layoutPosition, const MarkSearchParams& params);

// Minimum count for a mark to count as found: trunc(3.14 * R * R * rate), a quarter of it
// (before truncation) at high resolution; INT_MAX (no mark is ever found) when that is beyond
// the int range or not a number.
int markThreshold(int radius, double rate, bool highResolution);

}  // namespace omr::engine
