#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace omr::engine {
namespace {

// Far outside any image either way; clamping keeps the conversion defined.
Point clampedPoint(double x, double y) {
  constexpr double kLimit = 1e9;
  return Point{static_cast<int>(std::clamp(x, -kLimit, kLimit)),
               static_cast<int>(std::clamp(y, -kLimit, kLimit))};
}

// found - layout for any two ints: a layout mark near the int limits would overflow the plain
// difference (the offset is then far outside any image either way).
int clampedDifference(int found, int layout) {
  constexpr long long kLimit = 1'000'000'000;
  return static_cast<int>(std::clamp(static_cast<long long>(found) - layout, -kLimit, kLimit));
}

Point mapRigid(const Geometry& g, Point p) {
  const Point f1 = g.foundMarks[0];
  const double c = std::cos(g.angle);
  const double s = std::sin(g.angle);
  const double relX = static_cast<double>(p.x) - f1.x;
  const double relY = static_cast<double>(p.y) - f1.y;
  return clampedPoint(f1.x + std::trunc(c * relX - s * relY) + g.dx,
                      f1.y + std::trunc(c * relY + s * relX) + g.dy);
}

Point mapAffine(const AffineMap& m, Point p) {
  const double x = p.x;
  const double y = p.y;
  return clampedPoint(std::round(m.xx * x + m.xy * y + m.x0), std::round(m.yx * x + m.yy * y + m.y0));
}

// Cross product of b - a and c - a: twice the signed area of the triangle a, b, c.
double cross(Point a, Point b, Point c) {
  return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
         (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

}  // namespace

double slopeAngle(Point a, Point b) {
  const double run = static_cast<double>(b.x) - a.x;
  const double rise = static_cast<double>(b.y) - a.y;
  if (run == 0.0) {
    if (rise == 0.0) return 0.0;
    return rise > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  }
  return std::atan(rise / run);
}

void computeOffsetAndAngle(Geometry& g, const Layout& layout) {
  const Point found1 = g.foundMarks[0];
  g.dx = clampedDifference(found1.x, layout.zeroMarks[0].x);
  g.dy = clampedDifference(found1.y, layout.zeroMarks[0].y);
  g.angle = slopeAngle(found1, g.foundMarks[1]) - slopeAngle(layout.zeroMarks[0], layout.zeroMarks[1]);
  g.threeMarkMap.reset();
}

Point mapToImage(const Geometry& g, Point p) {
  return g.threeMarkMap ? mapAffine(*g.threeMarkMap, p) : mapRigid(g, p);
}

bool exceedsSkewLimit(int skewSize, int ovalHeight) {
  return skewSize >= 0 && 2LL * skewSize > ovalHeight;
}

std::optional<AffineMap> affineThroughMarks(const std::array<Point, 3>& layout,
                                            const std::array<Point, 3>& found) {
  const double layoutArea = cross(layout[0], layout[1], layout[2]);
  const double foundArea = cross(found[0], found[1], found[2]);
  // Same sign: the found triangle is the layout's, not its mirror image.
  if (layoutArea == 0.0 || foundArea == 0.0 || (layoutArea > 0) != (foundArea > 0)) return std::nullopt;

  // The linear part A solves A (u v) = (p q) for the edges u, v of the layout triangle from
  // mark 1 and p, q of the found one: A = (p q) (u v)^-1.
  const auto edge = [](Point from, Point to) {
    return std::array<double, 2>{static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y};
  };
  const auto u = edge(layout[0], layout[1]);
  const auto v = edge(layout[0], layout[2]);
  const auto p = edge(found[0], found[1]);
  const auto q = edge(found[0], found[2]);
  AffineMap m;
  m.xx = (p[0] * v[1] - q[0] * u[1]) / layoutArea;
  m.xy = (q[0] * u[0] - p[0] * v[0]) / layoutArea;
  m.yx = (p[1] * v[1] - q[1] * u[1]) / layoutArea;
  m.yy = (q[1] * u[0] - p[1] * v[0]) / layoutArea;
  m.x0 = found[0].x - (m.xx * layout[0].x + m.xy * layout[0].y);
  m.y0 = found[0].y - (m.yx * layout[0].x + m.yy * layout[0].y);
  return m;
}

Point shiftAt(const Geometry& g, Point p) {
  if (!g.threeMarkMap) return Point{g.dx, g.dy};
  const Point mapped = mapAffine(*g.threeMarkMap, p);
  return clampedPoint(static_cast<double>(mapped.x) - p.x, static_cast<double>(mapped.y) - p.y);
}

double sheetAngle(const Geometry& g) {
  return g.threeMarkMap ? std::atan2(g.threeMarkMap->yx, g.threeMarkMap->xx) : g.angle;
}

}  // namespace omr::engine
