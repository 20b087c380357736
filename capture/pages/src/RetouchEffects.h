#pragma once
// The effect functions behind the retouch list, grouped by how they read the page.
// `out` always has the size of `in`.

#include <cstdint>

#include "omr/capture/PackedBgr.h"

namespace omr::capture::effects {

inline std::uint8_t clampByte(int value) {
  return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// tan(p × π / 512): p = 128 gives 1, the slider's neutral point.
double slope(int parameter);

// 0.299 R + 0.587 G + 0.114 B, truncated; in integers so that white stays 255.
inline int greyOf(const std::uint8_t* bgr) {
  return (114 * bgr[0] + 587 * bgr[1] + 299 * bgr[2]) / 1000;
}

// Tone effects: every pixel on its own.
void greyscale(const PackedBgr& in, PackedBgr& out, int p);
void invert(const PackedBgr& in, PackedBgr& out, int p);
void brightness(const PackedBgr& in, PackedBgr& out, int p);
void contrast(const PackedBgr& in, PackedBgr& out, int p);
void gamma(const PackedBgr& in, PackedBgr& out, int p);
void saturation(const PackedBgr& in, PackedBgr& out, int p);
void binarise(const PackedBgr& in, PackedBgr& out, int p);
void colourTemperature(const PackedBgr& in, PackedBgr& out, int p);

// Effects that move or merge whole rows, columns and blocks.
void deinterlace(const PackedBgr& in, PackedBgr& out, int p);
void mirror(const PackedBgr& in, PackedBgr& out, int p);
void flip(const PackedBgr& in, PackedBgr& out, int p);
void mosaic(const PackedBgr& in, PackedBgr& out, int p);

// Effects that look at a pixel's neighbours.
void median(const PackedBgr& in, PackedBgr& out, int p);
void lineDrawing(const PackedBgr& in, PackedBgr& out, int p);
void emboss(const PackedBgr& in, PackedBgr& out, int p);
void sharpen(const PackedBgr& in, PackedBgr& out, int p);
void oilPainting(const PackedBgr& in, PackedBgr& out, int p);
void thinning(const PackedBgr& in, PackedBgr& out, int p);

}  // namespace omr::capture::effects
