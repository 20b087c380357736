/*
 * Shrinks or enlarges an RGB page by box averaging. coverage maps each output column, or row, to
 * the half-open range of page columns, or rows, that it covers. stretchImage then averages,
 * channel by channel and truncating, the page pixels inside each column range × row range
 * rectangle into one output pixel.
 */
#include "omr/capture/PageResize.h"

#include <algorithm>
#include <vector>

namespace omr::capture {
namespace {

// The page columns (or rows) [first, last) that output column (or row) i covers.
struct Span {
  int first;
  int last;
};

std::vector<Span> coverage(int pageLength, int outputLength) {
  std::vector<Span> spans(static_cast<std::size_t>(outputLength));
  for (int i = 0; i < outputLength; ++i) {
    // The products are taken in 64 bits, so large pages cannot overflow before the division.
    const int first = int(std::int64_t(i) * pageLength / outputLength);
    const int last = int(std::int64_t(i + 1) * pageLength / outputLength);
    // The clamps keep each span inside the page and at least one wide, so enlarging repeats
    // pixels: with page 2 and output 5, i = 0 gives [0, 0), which is widened to [0, 1), and i = 4
    // gives [1, 2).
    spans[std::size_t(i)] = {std::min(first, pageLength - 1), std::max(last, first + 1)};
  }
  return spans;
}

}  // namespace

imaging::RgbImage stretchImage(const imaging::RgbView& page, PixelSize size) {
  imaging::RgbImage out(size.width, size.height);
  const auto columns = coverage(page.width, size.width);
  const auto rows = coverage(page.height, size.height);
  for (int y = 0; y < size.height; ++y) {
    const Span rowSpan = rows[std::size_t(y)];
    std::uint8_t* to = out.row(y);
    for (const Span& columnSpan : columns) {
      std::uint32_t sums[3] = {0, 0, 0};
      for (int sy = rowSpan.first; sy < rowSpan.last; ++sy) {
        const std::uint8_t* from = page.row(sy) + columnSpan.first * 3;
        for (int sx = columnSpan.first; sx < columnSpan.last; ++sx, from += 3) {
          for (int c = 0; c < 3; ++c) sums[c] += from[c];
        }
      }
      const auto count = std::uint32_t(rowSpan.last - rowSpan.first) *
                         std::uint32_t(columnSpan.last - columnSpan.first);
      for (int c = 0; c < 3; ++c) *to++ = std::uint8_t(sums[c] / count);
    }
  }
  return out;
}

}  // namespace omr::capture
