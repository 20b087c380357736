#pragma once
// "Scanning" a printed page: the scale it was printed at, how the sheet lay on the scanner
// (turned, tilted, shifted) and what the scanner adds (blur, noise). The scan has the page's size and resolution; whatever
// comes into view from beyond the sheet is white, like a scanner lid.

#include <cstdint>

#include "omr/imaging/RgbImage.h"

namespace omr::sheetgen {

struct ScanOptions {
  // Tilt about the page centre; positive turns the sheet clockwise as seen on screen.
  double rotateDegrees = 0;
  // Movement of the sheet's content, in pixels, right and down.
  int shiftX = 0;
  int shiftY = 0;
  bool upsideDown = false;  // the sheet was fed the other way round
  bool blur = false;        // a 3 x 3 box blur, as soft optics give
  double noise = 0;         // standard deviation of the sensor noise, grey levels
  // The printer's scale about the page centre: "fit to page" prints a page at about 0.97.
  double printScale = 1;
};

imaging::RgbImage scanPage(const imaging::RgbImage& page, const ScanOptions& options,
                           std::uint32_t seed);

struct PointF {
  double x = 0;
  double y = 0;
};

// Where a point printed at `printed` on a page of the given size lies in the scan.
PointF scannedPosition(const ScanOptions& options, int width, int height, PointF printed);

}  // namespace omr::sheetgen
