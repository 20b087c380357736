#pragma once
// The editor view's zoom: image pixels per 100 screen pixels, from 100 to 400 in steps of 50.
// A larger zoom shows more of the image, so "enlarge" lowers it.

#include "omr/editor/LayoutDocument.h"

namespace omr::editor {

inline constexpr int kMinZoom = 100;
inline constexpr int kMaxZoom = 400;
inline constexpr int kZoomStep = 50;

// Image position of a point of the view: (client + scroll) × zoom / 100, integer arithmetic.
// `scroll` is the scroll position in screen pixels.
Point imageFromView(Point client, Point scroll, int zoom);
// The reverse, to place the cursor: image × 100 / zoom − scroll.
Point viewFromImage(Point image, Point scroll, int zoom);

}  // namespace omr::editor
