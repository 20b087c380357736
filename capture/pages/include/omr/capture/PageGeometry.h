#pragma once
// A page's resolution and the size it is saved at.

#include <array>
#include <cstdint>
#include <string>

namespace omr::capture {

// Dots per inch from a bitmap header's pixels per metre, rounded to the nearest.
int dotsPerInchFromPixelsPerMetre(std::int32_t pixelsPerMetre);

// "%ddpi" of the vertical resolution, or "" when either direction is unknown (below 1 dpi).
std::string resolutionText(int dpiX, int dpiY);

// The "画像ｻｲｽﾞ" list in index order: the original size, then long sides of 1600 ... 160 pixels.
inline constexpr std::array<const char*, 10> kOutputSizeCaptions = {
    "ｵﾘｼﾞﾅﾙ",  "長辺1600", "長辺1280", "長辺1024", "長辺800",
    "長辺640", "長辺600",  "長辺320",  "長辺240",  "長辺160"};

// The long side an entry asks for; 0 for the original size or an index outside the list.
int longSideOfOutputSize(int index);

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The page's size for an entry of the list: N / long side × each side, truncated, but never
// below one pixel.
PixelSize outputSize(PixelSize page, int outputSizeIndex);

}  // namespace omr::capture
