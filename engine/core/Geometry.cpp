#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace omr::engine {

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
  g.dx = found1.x - layout.zeroMarks[0].x;
  g.dy = found1.y - layout.zeroMarks[0].y;
  g.angle = slopeAngle(found1, g.foundMarks[1]) - slopeAngle(layout.zeroMarks[0], layout.zeroMarks[1]);
}

Point mapToImage(const Geometry& g, Point p) {
  const Point f1 = g.foundMarks[0];
  const double c = std::cos(g.angle);
  const double s = std::sin(g.angle);
  const double relX = static_cast<double>(p.x) - f1.x;
  const double relY = static_cast<double>(p.y) - f1.y;
  const double x = f1.x + std::trunc(c * relX - s * relY) + g.dx;
  const double y = f1.y + std::trunc(c * relY + s * relX) + g.dy;
  // Far outside any image either way; clamping keeps the conversion defined.
  constexpr double kLimit = 1e9;
  return Point{static_cast<int>(std::clamp(x, -kLimit, kLimit)),
               static_cast<int>(std::clamp(y, -kLimit, kLimit))};
}

}  // namespace omr::engine
