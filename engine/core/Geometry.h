#pragma once
// Sheet geometry from the found registration marks: offset, rotation, and the mapping of layout
// positions into the scanned image.

#include <array>
#include <optional>

#include "EngineState.h"

namespace omr::engine {

// Every layout position is mapped with this: the rigid mapping (rotation about found mark 1,
// then the offset of mark 1, each coordinate truncated toward zero) or, when the geometry holds
// a three-mark map, that affine map (each coordinate rounded to the nearest pixel).
Point mapToImage(const Geometry& geometry, Point layoutPoint);

// Angle of the line from a to b as the arc tangent of its slope. A vertical line (equal x)
// has no slope; it is taken as +-pi/2 by the sign of the rise (0 for coincident points), the
// limit the arc tangent approaches.
double slopeAngle(Point a, Point b);

// dx, dy and the angle from the layout marks and the found marks 1 and 2; the mapping becomes
// the rigid one (a three-mark map of an earlier sheet is dropped).
void computeOffsetAndAngle(Geometry& geometry, const Layout& layout);

// The skew limit: the sheet is read through the three found marks when mark 3 lies further from
// where the rigid mapping predicts it than half an oval is tall,
//     skewSize >= 0 && skewSize * 2 > OVALMARK_HEIGHT    (integers; -1 = not measured).
// Why half an oval: the rigid mapping is exact for a sheet that is only shifted and tilted, so
// on a true-size scan mark 3 lies within a few pixels of its prediction (blur, rounding and the
// search's first-maximum rule: tilted scans measure 0 to 4). Only a sheet found at the very edge
// of a search window, its marks taken on part of their disc, measures more, up to some 0.8 of
// the mark radius (14 px for a sheet shifted by 60, -70 at 300 dpi). What moves mark 3 further
// is a print of another size or shape ("fit to page" at 97 % moves it by 3 % of its distance
// from mark 1, some 95 px at 300 dpi), and the ovals near it move nearly as much. Once that
// exceeds half an oval's height the sampled oval there lies more beside the printed one than on
// it, and answers come out wrong with full confidence; below it the rigid reading holds, and
// every sheet below it reads exactly as it always did. The engine keeps the height as twice its
// half; for any positive OVALMARK_HEIGHT the test gives the same answer either way.
bool exceedsSkewLimit(int skewSize, int ovalHeight);

// The affine map that takes layout marks 1, 2, 3 exactly to found marks 1, 2, 3 (scale and
// shear included). Nothing when either triple is collinear or the found one is mirrored (turned
// over against the layout): such marks describe no sheet.
std::optional<AffineMap> affineThroughMarks(const std::array<Point, 3>& layoutMarks,
                                            const std::array<Point, 3>& foundMarks);

// How far the content at a layout point lies moved in the image, for placing a cut-out box:
// the offset (dx, dy) under the rigid mapping (boxes are moved, never turned, by it), the mapped
// point minus the point under a three-mark map.
Point shiftAt(const Geometry& geometry, Point layoutPoint);

// The angle at which the layout's horizontal lies in the image: the rigid mapping's angle, or
// the direction a three-mark map gives the layout's x axis.
double sheetAngle(const Geometry& geometry);

}  // namespace omr::engine
