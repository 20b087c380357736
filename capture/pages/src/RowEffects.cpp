// Effects that move or merge whole rows, columns and blocks.

#include <algorithm>
#include <cstring>

#include "RetouchEffects.h"

namespace omr::capture::effects {
namespace {

// Pages with fewer rows are copied unchanged.
constexpr int kMinRowsToDeinterlace = 3;
constexpr int kSmallestMosaicParameter = 5;  // below it the blocks would be empty
constexpr double kMosaicBlockPerStep = 0.2;

std::size_t rowBytes(const PackedBgr& image) { return std::size_t(image.width) * 3; }

void copyRow(const PackedBgr& in, int from, PackedBgr& out, int to) {
  std::memcpy(out.row(to), in.row(from), rowBytes(in));
}

// The truncated mean of the block's pixels, channel by channel, written over the whole block.
void fillBlockWithMean(const PackedBgr& in, PackedBgr& out, int x0, int y0, int size) {
  const int x1 = std::min(x0 + size, in.width);
  const int y1 = std::min(y0 + size, in.height);
  long sums[3] = {0, 0, 0};
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* px = in.row(y) + x0 * 3;
    for (int x = x0; x < x1; ++x, px += 3) {
      for (int c = 0; c < 3; ++c) sums[c] += px[c];
    }
  }
  // count is never 0, because callers start each block inside the image; edge blocks are cut to
  // the image, so the mean covers only real pixels.
  const long count = long(x1 - x0) * (y1 - y0);
  const std::uint8_t mean[3] = {std::uint8_t(sums[0] / count), std::uint8_t(sums[1] / count),
                                std::uint8_t(sums[2] / count)};
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* px = out.row(y) + x0 * 3;
    for (int x = x0; x < x1; ++x, px += 3) std::memcpy(px, mean, 3);
  }
}

}  // namespace

void deinterlace(const PackedBgr& in, PackedBgr& out, int) {
  if (in.height < kMinRowsToDeinterlace) {
    out.bytes = in.bytes;
    return;
  }
  for (int y = 0; y < in.height; ++y) {
    // An odd row that has a row below it becomes the average of the rows above and below; even
    // rows and a last odd row are kept. Halving each value before adding keeps the sum within a
    // byte but loses 1 when both are odd: 3 and 5 give 1 + 2 = 3.
    const bool between = y % 2 == 1 && y + 1 < in.height;
    if (!between) {
      copyRow(in, y, out, y);
      continue;
    }
    const std::uint8_t* upper = in.row(y - 1);
    const std::uint8_t* lower = in.row(y + 1);
    std::uint8_t* to = out.row(y);
    for (std::size_t i = 0; i < rowBytes(in); ++i) {
      to[i] = static_cast<std::uint8_t>(upper[i] / 2 + lower[i] / 2);
    }
  }
}

void mirror(const PackedBgr& in, PackedBgr& out, int) {
  for (int y = 0; y < in.height; ++y) {
    const std::uint8_t* from = in.row(y);
    // Writing starts just past the row's end and steps back one pixel per input pixel, so pixel x
    // lands at width − 1 − x.
    std::uint8_t* to = out.row(y) + rowBytes(in);
    for (int x = 0; x < in.width; ++x, from += 3) {
      to -= 3;
      std::memcpy(to, from, 3);
    }
  }
}

void flip(const PackedBgr& in, PackedBgr& out, int) {
  for (int y = 0; y < in.height; ++y) copyRow(in, y, out, in.height - 1 - y);
}

void mosaic(const PackedBgr& in, PackedBgr& out, int p) {
  // The block side is 0.2 × p truncated: p = 5 gives 1, p = 50 gives 10 and p = 255 gives 51;
  // below 5 the product would truncate to 0, so 1 is used.
  const int size = p >= kSmallestMosaicParameter ? static_cast<int>(kMosaicBlockPerStep * p) : 1;
  for (int y = 0; y < in.height; y += size) {
    for (int x = 0; x < in.width; x += size) fillBlockWithMean(in, out, x, y, size);
  }
}

}  // namespace omr::capture::effects
