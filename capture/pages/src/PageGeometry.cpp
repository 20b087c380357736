/*
 * Converts bitmap resolutions to dots per inch and to their text, and turns an entry of the output
 * size list into a target pixel size by reading the number from the entry's caption.
 */
#include "omr/capture/PageGeometry.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace omr::capture {
namespace {

// Inches per metre as the capture tool has always computed it; adding 1968 ppm (half a dpi
// in metres) before truncating rounds to the nearest dpi.
constexpr double kInchesPerHundredthMetre = 0.000254000508001016;
constexpr std::int64_t kHalfDotPerInchInPixelsPerMetreTimes100 = 1968;

constexpr std::string_view kLongSidePrefix = "長辺";

}  // namespace

int dotsPerInchFromPixelsPerMetre(std::int32_t pixelsPerMetre) {
  // The product is taken in 64 bits so it cannot overflow. For 11811 ppm it is 1183068, which
  // times the constant is about 300.4999 and truncates to 300.
  const double scaled =
      double(std::int64_t{pixelsPerMetre} * 100 + kHalfDotPerInchInPixelsPerMetreTimes100);
  return static_cast<int>(scaled * kInchesPerHundredthMetre);
}

std::string resolutionText(int dpiX, int dpiY) {
  if (dpiX < 1 || dpiY < 1) return "";
  return std::to_string(dpiY) + "dpi";
}

int longSideOfOutputSize(int index) {
  if (index <= 0 || index >= int(kOutputSizeCaptions.size())) return 0;
  const std::string_view caption = kOutputSizeCaptions[std::size_t(index)];
  // The number is read from the caption after the prefix, so "長辺800" gives 800.
  return std::atoi(std::string(caption.substr(kLongSidePrefix.size())).c_str());
}

PixelSize outputSize(PixelSize page, int outputSizeIndex) {
  const int longSide = longSideOfOutputSize(outputSizeIndex);
  const int pageLongSide = std::max(page.width, page.height);
  // A 3200×1600 page at index 1 gets scale 0.5 and becomes 1600×800. A 3200×10 page at index 9
  // gets scale 0.05 and becomes 160×1, since 0.5 truncates to 0 and is raised to 1.
  if (longSide == 0 || pageLongSide <= 0) return page;
  const double scale = double(longSide) / pageLongSide;
  return {std::max(1, static_cast<int>(scale * page.width)),
          std::max(1, static_cast<int>(scale * page.height))};
}

}  // namespace omr::capture
