#pragma once
// Sheet geometry from the found registration marks: offset, rotation, and the mapping of layout
// positions into the scanned image.

#include "EngineState.h"

namespace omr::engine {

// Rotation about found mark 1, then the offset of mark 1; each coordinate truncated toward zero.
Point mapToImage(const Geometry& geometry, Point layoutPoint);

// Angle of the line from a to b as the arc tangent of its slope. A vertical line (equal x)
// has no slope; it is taken as +-pi/2 by the sign of the rise (0 for coincident points), the
// limit the arc tangent approaches.
double slopeAngle(Point a, Point b);

// dx, dy and the angle from the layout marks and the found marks 1 and 2.
void computeOffsetAndAngle(Geometry& geometry, const Layout& layout);

}  // namespace omr::engine
