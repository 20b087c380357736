#include "Geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace omr::engine {
namespace {

TEST(SkewLimit, ExceededWhenTwiceTheSkewPassesTheOvalHeight) {
  struct Case {
    int skew;
    int ovalHeight;
    bool exceeded;
  };
  const Case cases[] = {
      {33, 66, false}, {34, 66, true},   // the default oval: 33 px is still within
      {33, 67, false}, {34, 67, true},   // an odd height gives the same limit as its even half
      {0, 0, false},   {1, 0, true},
      {-1, 0, false},  {-1, -10, false},  // an unmeasured skew never exceeds it
      {INT_MAX, INT_MAX, true},           // no overflow
  };
  for (const Case& c : cases) {
    EXPECT_EQ(exceedsSkewLimit(c.skew, c.ovalHeight), c.exceeded) << c.skew << " " << c.ovalHeight;
  }
}

// Layout marks of a portrait sheet: 1 bottom left, 2 bottom right, 3 top left.
const std::array<Point, 3> kLayoutMarks{Point{177, 3331}, Point{2303, 3331}, Point{177, 177}};

// The sheet printed at `scale` about (1240, 1754), then shifted by (dx, dy).
Point printed(Point p, double scale, int dx = 0, int dy = 0) {
  return Point{static_cast<int>(std::lround(1240 + scale * (p.x - 1240))) + dx,
               static_cast<int>(std::lround(1754 + scale * (p.y - 1754))) + dy};
}

TEST(ThreeMarkMap, TakesEachLayoutMarkToItsFoundMarkAndScalesBetween) {
  const std::array<Point, 3> found{printed(kLayoutMarks[0], 0.97, 5, -8),
                                   printed(kLayoutMarks[1], 0.97, 5, -8),
                                   printed(kLayoutMarks[2], 0.97, 5, -8)};
  const auto map = affineThroughMarks(kLayoutMarks, found);
  ASSERT_TRUE(map);
  Geometry g;
  g.threeMarkMap = map;
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(mapToImage(g, kLayoutMarks[i]), found[i]) << i;
  // An oval far from mark 1 lands where the scaled print put it, within rounding.
  const Point oval{2200, 600};
  const Point expected = printed(oval, 0.97, 5, -8);
  const Point mapped = mapToImage(g, oval);
  EXPECT_LE(std::abs(mapped.x - expected.x), 1);
  EXPECT_LE(std::abs(mapped.y - expected.y), 1);
  EXPECT_NEAR(sheetAngle(g), 0.0, 1e-3);
  const Point shift = shiftAt(g, oval);
  EXPECT_EQ(shift, (Point{mapped.x - oval.x, mapped.y - oval.y}));
}

TEST(ThreeMarkMap, NoMapThroughMarksThatDescribeNoSheet) {
  const std::array<Point, 3> inLine{Point{100, 100}, Point{500, 100}, Point{900, 100}};
  EXPECT_FALSE(affineThroughMarks(inLine, kLayoutMarks));
  EXPECT_FALSE(affineThroughMarks(kLayoutMarks, inLine));
  // Mark 3 found on the other side of the line through marks 1 and 2: a mirror image.
  const std::array<Point, 3> mirrored{kLayoutMarks[0], kLayoutMarks[1], Point{177, 6485}};
  EXPECT_FALSE(affineThroughMarks(kLayoutMarks, mirrored));
  // Turned by 180 degrees is no mirror.
  const std::array<Point, 3> turned{Point{2303, 177}, Point{177, 177}, Point{2303, 3331}};
  EXPECT_TRUE(affineThroughMarks(kLayoutMarks, turned));
}

// A sheet read after a scaled one: deriving its geometry drops the previous sheet's map, and
// the cut-out shift and angle are the rigid offset and angle again.
TEST(ThreeMarkMap, ANewSheetStartsWithTheRigidMapping) {
  Layout layout;
  layout.zeroMarks = kLayoutMarks;
  Geometry fresh;
  fresh.foundMarks = {Point{190, 3320}, Point{2316, 3350}, Point{0, 0}};
  computeOffsetAndAngle(fresh, layout);
  Geometry reused = fresh;
  reused.threeMarkMap = AffineMap{2, 0, 0, 0, 2, 0};
  computeOffsetAndAngle(reused, layout);
  EXPECT_FALSE(reused.threeMarkMap);
  for (const Point p : {Point{177, 177}, Point{2200, 600}}) EXPECT_EQ(mapToImage(reused, p), mapToImage(fresh, p));
  EXPECT_EQ(shiftAt(reused, Point{1000, 1000}), (Point{13, -11}));
  EXPECT_DOUBLE_EQ(sheetAngle(reused), fresh.angle);
}

TEST(RigidMapping, AnOffsetFromALayoutMarkNearTheIntLimitsDoesNotOverflow) {
  Layout layout;
  layout.zeroMarks = {Point{INT_MIN, INT_MAX}, Point{2303, 3331}, Point{-1, -1}};
  Geometry g;
  g.foundMarks = {Point{0, 0}, Point{2303, 3331}, Point{0, 0}};
  computeOffsetAndAngle(g, layout);
  EXPECT_GT(g.dx, 0);
  EXPECT_LT(g.dy, 0);
  const Point mapped = mapToImage(g, Point{10, 10});
  EXPECT_GT(mapped.x, 100000);
}

}  // namespace
}  // namespace omr::engine
