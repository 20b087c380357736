#pragma once
// Where the image viewer looks on a sheet: which scan holds a cell, the rectangle around the
// ovals of the cell's question, how large it is shown on the screen, and the copy of that
// rectangle out of the scan (turned for a sheet scanned upside down).

#include <optional>
#include <vector>

#include "omr/imaging/RgbImage.h"
#include "omr/platform/Result.h"
#include "omr/reader/ResultTables.h"

namespace omr::reader {

// Room around the ovals: the rectangle is this much wider and higher than their centres' span.
inline constexpr int kViewerExtraWidth = 280;
inline constexpr int kViewerExtraHeight = 200;
// The ovals' span starts this far inside the rectangle. The left margin is two thirds of the
// extra width, leaving the right third for the choice labels printed beside the ovals.
inline constexpr double kViewerLeftMargin = kViewerExtraWidth / 1.5;
inline constexpr int kViewerTopMargin = 100;

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// A rectangle of the upright sheet, in scan pixels; it may reach past the scan's edges.
struct SheetRegion {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const SheetRegion&, const SheetRegion&) = default;
};

// The input file (0-based index into the run's list) that holds the cell at `row`, `col`: the
// sheet's scan, or in a two-sided run its back when the column lies past the front's fields.
// Nothing for a row above the sheets.
std::optional<int> viewerImageIndex(int row, int col, bool twoSided, int frontFieldCount);

// The rectangle around every oval of the question in result column `col`, moved by the sheet's
// offset against the layout. Nothing when the layout has no oval for that column.
std::optional<SheetRegion> questionRegion(const std::vector<MarkDefinition>& marks, int col,
                                          int offsetX, int offsetY);

// The size a region is shown at: as it is when it fits the screen, else shrunk (keeping its
// proportions) to the screen's width, or failing that to its height.
PixelSize shownSize(PixelSize region, PixelSize screen);

// `region` of `scan` stretched to `shown`; with `turned` the scan is taken as turned by 180°
// first. What lies outside the scan is white. An Error when `shown` is no size a picture can have.
platform::Result<imaging::RgbImage> copyRegion(const imaging::RgbImage& scan,
                                               const SheetRegion& region, bool turned,
                                               PixelSize shown);

}  // namespace omr::reader
