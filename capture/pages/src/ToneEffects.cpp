// Effects that change every pixel on its own, most of them one channel at a time through a
// table of the 256 possible values.

#include <array>
#include <cmath>
#include <cstdlib>

#include "RetouchEffects.h"

namespace omr::capture::effects {
namespace {

// p × π / 512 written as the capture tool always wrote it.
constexpr double kRadiansPerStep = 0.006135921875;
constexpr int kMidGrey = 127;
constexpr int kNeutralTemperature = 128;

using Table = std::array<std::uint8_t, 256>;

template <class Function>
Table makeTable(Function valueOf) {
  Table table{};
  for (int v = 0; v < 256; ++v) table[std::size_t(v)] = clampByte(valueOf(v));
  return table;
}

void applyTable(const PackedBgr& in, PackedBgr& out, const Table& table) {
  for (std::size_t i = 0; i < in.bytes.size(); ++i) out.bytes[i] = table[in.bytes[i]];
}

// Runs `perPixel(in, out)` over every pixel.
template <class Function>
void forEachPixel(const PackedBgr& in, PackedBgr& out, Function perPixel) {
  for (std::size_t i = 0; i + 2 < in.bytes.size(); i += 3) perPixel(&in.bytes[i], &out.bytes[i]);
}

}  // namespace

double slope(int parameter) { return std::tan(parameter * kRadiansPerStep); }

void greyscale(const PackedBgr& in, PackedBgr& out, int) {
  forEachPixel(in, out, [](const std::uint8_t* from, std::uint8_t* to) {
    to[0] = to[1] = to[2] = static_cast<std::uint8_t>(greyOf(from));
  });
}

void invert(const PackedBgr& in, PackedBgr& out, int) {
  applyTable(in, out, makeTable([](int v) { return 255 - v; }));
}

void brightness(const PackedBgr& in, PackedBgr& out, int p) {
  const double t = slope(p);
  applyTable(in, out, makeTable([t](int v) { return static_cast<int>(t * v); }));
}

void contrast(const PackedBgr& in, PackedBgr& out, int p) {
  const double t = slope(p);
  applyTable(in, out,
             makeTable([t](int v) { return static_cast<int>(t * (v - kMidGrey) + kMidGrey); }));
}

void gamma(const PackedBgr& in, PackedBgr& out, int p) {
  const double exponent = 1.0 / slope(p);  // p = 0: infinite, every value but white goes black
  applyTable(in, out, makeTable([exponent](int v) {
               return static_cast<int>(std::pow(v / 255.0, exponent) * 255);
             }));
}

// Each channel moved away from (or towards) the pixel's grey by the slider's slope:
// p = 128 keeps the colours, p = 0 leaves grey, higher values strengthen them.
void saturation(const PackedBgr& in, PackedBgr& out, int p) {
  const double t = slope(p);
  forEachPixel(in, out, [t](const std::uint8_t* from, std::uint8_t* to) {
    const int grey = greyOf(from);
    for (int c = 0; c < 3; ++c) to[c] = clampByte(grey + static_cast<int>(t * (from[c] - grey)));
  });
}

void binarise(const PackedBgr& in, PackedBgr& out, int p) {
  forEachPixel(in, out, [p](const std::uint8_t* from, std::uint8_t* to) {
    to[0] = to[1] = to[2] = greyOf(from) > p ? 255 : 0;
  });
}

void colourTemperature(const PackedBgr& in, PackedBgr& out, int p) {
  const int shift = p - kNeutralTemperature;
  forEachPixel(in, out, [shift](const std::uint8_t* from, std::uint8_t* to) {
    to[0] = clampByte(from[0] - shift);
    to[1] = clampByte(from[1] + std::abs(shift) / 2);
    to[2] = clampByte(from[2] + shift);
  });
}

}  // namespace omr::capture::effects
