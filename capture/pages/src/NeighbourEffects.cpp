// Effects that look at a pixel's left, right, upper and lower neighbours, or at the next row
// and column in memory.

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

// next-row value + next-column value - 2 × value, or nothing in the unfiltered margin.
bool edgeDifference(const PackedBgr& in, int x, int y, int channel, int& difference) {
  if (x >= in.width - kUnfilteredMargin || y >= in.height - kUnfilteredMargin) return false;
  const std::uint8_t* here = in.row(y) + x * 3 + channel;
  difference = in.row(y + 1)[x * 3 + channel] + here[3] - 2 * here[0];
  return true;
}

}  // namespace

void median(const PackedBgr& in, PackedBgr& out, int) {
  forEachSample(in, out, [&](int x, int y, int c) {
    Cross cross = crossAt(in, x, y, c);
    sortAscending(cross);
    // The element at trunc((count + 0.5) / 2): the middle one, the upper middle for an even count.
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
  forEachSample(in, out, [&](int x, int y, int c) {
    const Cross cross = crossAt(in, x, y, c);
    int sum = 0;
    for (int i = 0; i < cross.count; ++i) sum += cross.values[i];
    const int value = cross.values[0];
    const int mean = sum / cross.count;
    return clampByte(value + p * (value - mean) / kSharpenDivisor);
  });
}

}  // namespace omr::capture::effects
