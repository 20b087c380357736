// Effects that look at a pixel's left, right, upper and lower neighbours, or at the next row
// and column in memory.

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "RetouchEffects.h"

namespace omr::capture::effects {
namespace {

constexpr double kEdgeGainPerStep = 0.1;
constexpr int kEmbossFlat = 127;
constexpr int kSharpenDivisor = 15;
// Line drawing and emboss leave this many last columns and rows flat.
constexpr int kUnfilteredMargin = 2;

// The channel values of a pixel and those of its existing four neighbours, the pixel first.
struct Cross {
  int values[5];
  int count = 0;
};

Cross crossAt(const PackedBgr& in, int x, int y, int channel) {
  Cross cross;
  const auto at = [&](int cx, int cy) { return int(in.row(cy)[cx * 3 + channel]); };
  cross.values[cross.count++] = at(x, y);
  if (x > 0) cross.values[cross.count++] = at(x - 1, y);
  if (x + 1 < in.width) cross.values[cross.count++] = at(x + 1, y);
  if (y > 0) cross.values[cross.count++] = at(x, y - 1);
  if (y + 1 < in.height) cross.values[cross.count++] = at(x, y + 1);
  return cross;
}

// At most five values: an insertion sort.
void sortAscending(Cross& cross) {
  for (int i = 1; i < cross.count; ++i) {
    for (int j = i; j > 0 && cross.values[j - 1] > cross.values[j]; --j) {
      std::swap(cross.values[j - 1], cross.values[j]);
    }
  }
}

// Runs `valueOf(x, y, channel)` for every channel of every pixel.
template <class Function>
void forEachSample(const PackedBgr& in, PackedBgr& out, Function valueOf) {
  for (int y = 0; y < in.height; ++y) {
    std::uint8_t* to = out.row(y);
    for (int x = 0; x < in.width; ++x) {
      for (int c = 0; c < 3; ++c) *to++ = valueOf(x, y, c);
    }
  }
}

// Every sample from its cross: `inner(value, left, right, lower, upper)` where all four
// neighbours exist (almost the whole page, without bounds checks), `crossValue(Cross)` on the
// page's edges.
template <class Inner, class Edge>
void forEachCross(const PackedBgr& in, PackedBgr& out, Inner inner, Edge crossValue) {
  const auto edgePixel = [&](int x, int y) {
    std::uint8_t* to = out.row(y) + x * 3;
    for (int c = 0; c < 3; ++c) to[c] = crossValue(crossAt(in, x, y, c));
  };
  for (int y = 0; y < in.height; ++y) {
    if (y == 0 || y == in.height - 1 || in.width < 3) {
      for (int x = 0; x < in.width; ++x) edgePixel(x, y);
      continue;
    }
    const std::uint8_t* lower = in.row(y - 1);
    const std::uint8_t* here = in.row(y);
    const std::uint8_t* upper = in.row(y + 1);
    std::uint8_t* to = out.row(y);
    edgePixel(0, y);
    const std::size_t end = std::size_t(in.width - 1) * 3;
    for (std::size_t i = 3; i < end; ++i) {
      to[i] = inner(here[i], here[i - 3], here[i + 3], lower[i], upper[i]);
    }
    edgePixel(in.width - 1, y);
  }
}

// The middle of five values, without branches: the middle of e and the two inner values of
// the pairs (a, b) and (c, d).
inline int medianOfThree(int x, int y, int z) {
  return std::max(std::min(x, y), std::min(std::max(x, y), z));
}
inline int medianOfFive(int a, int b, int c, int d, int e) {
  return medianOfThree(e, std::max(std::min(a, b), std::min(c, d)),
                       std::min(std::max(a, b), std::max(c, d)));
}

// next-row value + next-column value - 2 × value, or nothing in the unfiltered margin.
bool edgeDifference(const PackedBgr& in, int x, int y, int channel, int& difference) {
  if (x >= in.width - kUnfilteredMargin || y >= in.height - kUnfilteredMargin) return false;
  const std::uint8_t* here = in.row(y) + x * 3 + channel;
  difference = in.row(y + 1)[x * 3 + channel] + here[3] - 2 * here[0];
  return true;
}

}  // namespace

void median(const PackedBgr& in, PackedBgr& out, int) {
  forEachCross(
      in, out,
      [](int v, int l, int r, int d, int u) { return std::uint8_t(medianOfFive(v, l, r, d, u)); },
      [](Cross cross) {
        sortAscending(cross);
        // The element at trunc((count + 0.5) / 2): the middle one, the upper middle for an even
        // count.
        return std::uint8_t(cross.values[(2 * cross.count + 1) / 4]);
      });
}

void lineDrawing(const PackedBgr& in, PackedBgr& out, int p) {
  const double gain = p * kEdgeGainPerStep;
  forEachSample(in, out, [&](int x, int y, int c) {
    int d = 0;
    if (!edgeDifference(in, x, y, c, d)) return std::uint8_t(0);
    return clampByte(static_cast<int>(std::abs(d) * gain));
  });
}

void emboss(const PackedBgr& in, PackedBgr& out, int p) {
  const double gain = kEdgeGainPerStep * p;
  forEachSample(in, out, [&](int x, int y, int c) {
    int d = 0;
    if (!edgeDifference(in, x, y, c, d)) return std::uint8_t(kEmbossFlat);
    return clampByte(kEmbossFlat + static_cast<int>(gain * d));
  });
}

void sharpen(const PackedBgr& in, PackedBgr& out, int p) {
  const auto sharpened = [p](int value, int mean) {
    return clampByte(value + p * (value - mean) / kSharpenDivisor);
  };
  forEachCross(
      in, out,
      [&](int v, int l, int r, int d, int u) { return sharpened(v, (v + l + r + d + u) / 5); },
      [&](const Cross& cross) {
        int sum = 0;
        for (int i = 0; i < cross.count; ++i) sum += cross.values[i];
        return sharpened(cross.values[0], sum / cross.count);
      });
}

}  // namespace omr::capture::effects
