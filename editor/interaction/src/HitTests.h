#pragma once
// Which item of the layout lies under a click.

#include <array>
#include <span>

#include "omr/editor/LayoutDocument.h"

namespace omr::editor {

// Inside the ellipse of width × height around `centre`: (dx / (w/2))² + (dy / (h/2))² < 1,
// with the halves rounded down as the engine keeps them.
bool insideOval(Point point, Point centre, int width, int height);

// Index of the last oval under `point`, or -1.
int ovalAt(std::span<const MarkRecord> marks, Point point, int width, int height);

// -1, -2, -3 for the last of registration marks 1 to 3 whose centre lies closer than the
// radius; 0 for none.
int registrationMarkAt(const LayoutDocument& document, Point point);

// Crossing-count test: a point on the outline may fall either way.
bool insidePolygon(const std::array<Point, 4>& corners, Point point);

// The box that the score text "100" covers, relative to the score position.
bool insideScoreBox(Point score, Point point);

}  // namespace omr::editor
