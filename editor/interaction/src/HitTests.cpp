/*
 * Finds what an image-pixel point lands on: an oval, a registration mark, an image-area polygon or
 * the score text. Registration marks and the score count as unplaced, and are never hit, when
 * either coordinate is negative.
 */
#include "HitTests.h"

namespace omr::editor {
namespace {

// The score text "100" in the 50-point font fills roughly this box from the score position.
constexpr int kScoreBoxLeft = 7;
constexpr int kScoreBoxRight = 157;
constexpr int kScoreBoxTop = 9;
constexpr int kScoreBoxBottom = 59;

bool isPlaced(Point p) { return p.x >= 0 && p.y >= 0; }

}  // namespace

bool insideOval(Point point, Point centre, int width, int height) {
  const int halfWidth = width / 2;
  const int halfHeight = height / 2;
  // The halves use integer division, so a width or height of 1 hits nothing instead of dividing by
  // zero.
  if (halfWidth <= 0 || halfHeight <= 0) return false;
  const double dx = static_cast<double>(point.x - centre.x) / halfWidth;
  const double dy = static_cast<double>(point.y - centre.y) / halfHeight;
  // The strict comparison leaves the border outside. With width 20, a point exactly 10 pixels
  // right of the centre gives dx = 1 and misses.
  return dx * dx + dy * dy < 1.0;
}

int ovalAt(std::span<const MarkRecord> marks, Point point, int width, int height) {
  // Searching from the last record back means that among overlapping ovals, the highest index
  // wins.
  for (int i = static_cast<int>(marks.size()) - 1; i >= 0; --i) {
    const MarkRecord& r = marks[static_cast<std::size_t>(i)];
    if (insideOval(point, Point{r.x, r.y}, width, height)) return i;
  }
  return -1;
}

int registrationMarkAt(const LayoutDocument& document, Point point) {
  const long long radius = document.markRadius();
  // A result of 0 means no mark was hit. A later overlapping mark overwrites an earlier one, so
  // mark 3 beats mark 1. The squares are taken in long long so they cannot overflow int.
  int hit = 0;
  for (int index = 0; index < 3; ++index) {
    const Point centre = document.registrationMark(index);
    if (!isPlaced(centre)) continue;
    const long long dx = point.x - centre.x;
    const long long dy = point.y - centre.y;
    if (dx * dx + dy * dy < radius * radius) hit = -(index + 1);
  }
  return hit;
}

bool insidePolygon(const std::array<Point, 4>& corners, Point point) {
  bool inside = false;
  // This is an even-odd ray cast towards +x. Edges that do not straddle the point's row are
  // skipped, which also skips horizontal edges, so b.y - a.y is never zero.
  for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const Point a = corners[i];
    const Point b = corners[j];
    if ((a.y > point.y) == (b.y > point.y)) continue;
    const double crossingX =
        a.x + static_cast<double>(point.y - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
    if (point.x < crossingX) inside = !inside;
  }
  return inside;
}

bool insideScoreBox(Point score, Point point) {
  if (!isPlaced(score)) return false;
  // All four bounds are strict and offset from the score position: x must lie between +7 and +157,
  // and y between +9 and +59.
  return point.x > score.x + kScoreBoxLeft && point.x < score.x + kScoreBoxRight &&
         point.y > score.y + kScoreBoxTop && point.y < score.y + kScoreBoxBottom;
}

}  // namespace omr::editor
