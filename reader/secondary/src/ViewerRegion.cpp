/*
 * Works out where on a sheet the viewer looks and copies that part out. viewerImageIndex chooses
 * the file and questionRegion the rectangle. shownSize scales the rectangle to the screen, and
 * copyRegion samples the scan into a white picture of that size, mirroring coordinates for a
 * turned sheet.
 */
#include "omr/reader/ViewerRegion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace omr::reader {
namespace {

constexpr std::uint8_t kWhite = 255;

// Source pixel for shown pixel `d` along an axis of `shown` pixels covering `extent` pixels.
int sourceOffset(int d, int extent, int shown) {
  // Nearest-neighbour with truncation; the product is taken in long long so that large regions
  // cannot overflow. With extent 600 and shown 300, pixel 1 reads source 2.
  return static_cast<int>(static_cast<long long>(d) * extent / shown);
}

}  // namespace

std::optional<int> viewerImageIndex(int row, int col, bool twoSided, int frontFieldCount) {
  // Single-sided sheet k is file k. Two-sided sheet k is file 2k for the front and 2k + 1 for the
  // back.
  if (row < kFirstSheetRow) return std::nullopt;
  const int sheet = row - kFirstSheetRow;
  if (!twoSided) return sheet;
  // With frontFieldCount 10, column 10 still lies on the front and column 11 on the back.
  return 2 * sheet + (col > frontFieldCount ? 1 : 0);
}

std::optional<SheetRegion> questionRegion(const std::vector<MarkDefinition>& marks, int col,
                                          int offsetX, int offsetY) {
  int minX = std::numeric_limits<int>::max();
  int minY = std::numeric_limits<int>::max();
  int maxX = std::numeric_limits<int>::min();
  int maxY = std::numeric_limits<int>::min();
  bool found = false;
  for (const MarkDefinition& mark : marks) {
    // Result column c holds the question numbered c - 1 in the layout.
    if (mark.question + 1 != col) continue;
    found = true;
    minX = std::min(minX, mark.x);
    maxX = std::max(maxX, mark.x);
    minY = std::min(minY, mark.y);
    maxY = std::max(maxY, mark.y);
  }
  if (!found) return std::nullopt;
  // The left margin is fractional (about 186.67), so x is rounded: offset 0 and minX 500 give 313.
  return SheetRegion{static_cast<int>(std::lround(offsetX + minX - kViewerLeftMargin)),
                     offsetY + minY - kViewerTopMargin, maxX - minX + kViewerExtraWidth,
                     maxY - minY + kViewerExtraHeight};
}

PixelSize shownSize(PixelSize region, PixelSize screen) {
  // A screen without a positive size shrinks nothing.
  if (screen.width <= 0 || screen.height <= 0) return region;
  const double widthRatio = static_cast<double>(region.width) / screen.width;
  const double heightRatio = static_cast<double>(region.height) / screen.height;
  // When the width does not overflow, the height decides. 1000x800 on an 800x600 screen gives
  // ratio 1.25 and 800x640, while 600x900 gives ratio 1.5 and 400x600.
  const double ratio = widthRatio >= 1 ? widthRatio : heightRatio;
  if (ratio < 1) return region;
  return {std::max(1, static_cast<int>(std::lround(region.width / ratio))),
          std::max(1, static_cast<int>(std::lround(region.height / ratio)))};
}

platform::Result<imaging::RgbImage> copyRegion(const imaging::RgbImage& scan,
                                               const SheetRegion& region, bool turned,
                                               PixelSize shown) {
  // Pixels skipped below stay white, as tryCreate fills the picture with this value.
  auto created = imaging::RgbImage::tryCreate(shown.width, shown.height, kWhite);
  if (!created) return created.error();
  imaging::RgbImage copy = std::move(created).value();
  for (int dy = 0; dy < shown.height; ++dy) {
    int y = region.y + sourceOffset(dy, region.height, shown.height);
    // Mirroring within the scan lets the region stay in upright-sheet coordinates: in a scan 3508
    // high, y 100 reads row 3407.
    if (turned) y = scan.height() - 1 - y;
    // A row outside the scan is skipped whole and left white.
    if (y < 0 || y >= scan.height()) continue;
    for (int dx = 0; dx < shown.width; ++dx) {
      int x = region.x + sourceOffset(dx, region.width, shown.width);
      if (turned) x = scan.width() - 1 - x;
      if (x < 0 || x >= scan.width()) continue;
      std::memcpy(copy.pixel(dx, dy), scan.pixel(x, y), imaging::kBytesPerPixel);
    }
  }
  return copy;
}

}  // namespace omr::reader
