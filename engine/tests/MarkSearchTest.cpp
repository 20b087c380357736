#include "MarkSearch.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <random>

#include "EngineState.h"
#include "Painting.h"

namespace omr::engine {
namespace {

using imaging::RgbImage;

using omr::testing::fillDisc;

TEST(MarkSearch, FindsADiscAndCountsItsPixels) {
  RgbImage image(400, 300, 255);
  fillDisc(image, {200, 150}, 14, 20);
  const MarkSearchParams params;  // R 14, threshold 150
  const FoundMark found = searchMark(image.view(), {190, 160}, params);
  EXPECT_EQ(found.position, (Point{200, 150}));
  EXPECT_GE(found.count, markThreshold(14, 0.5, false));
  EXPECT_EQ(markThreshold(14, 0.5, false), 307);
  EXPECT_EQ(markThreshold(14, 0.5, true), 76);
}

TEST(MarkSearch, EmptyWindowKeepsTheStartValue) {
  RgbImage image(100, 100, 255);
  const FoundMark found = searchMark(image.view(), {50, 50}, MarkSearchParams{});
  EXPECT_EQ(found.position, (Point{0, 0}));
  EXPECT_EQ(found.count, 0);
  EXPECT_EQ(searchMark(image.view(), {2000000000, -2000000000}, MarkSearchParams{}).count, 0);
}

TEST(MarkSearch, EqualCountsKeepTheUpperThenLeftCandidate) {
  RgbImage image(300, 300, 255);
  fillDisc(image, {150, 160}, 10, 0);
  fillDisc(image, {120, 130}, 10, 0);  // upper one wins
  MarkSearchParams params;
  params.radius = 10;
  EXPECT_EQ(searchMark(image.view(), {140, 150}, params).position, (Point{120, 130}));
  RgbImage row(300, 300, 255);
  fillDisc(row, {160, 150}, 10, 0);
  fillDisc(row, {120, 150}, 10, 0);  // same row: the left one wins
  EXPECT_EQ(searchMark(row.view(), {140, 150}, params).position, (Point{120, 150}));
}

// The fast search must give exactly what the definition gives, on noise, at edges, at both
// resolutions and with both windows.
TEST(MarkSearch, MatchesTheBruteForceDefinition) {
  std::mt19937 random(12345);
  for (int trial = 0; trial < 60; ++trial) {
    const int width = 80 + static_cast<int>(random() % 200);
    const int height = 80 + static_cast<int>(random() % 200);
    RgbImage image(width, height, 255);
    // Sparse noise makes ties likely; a few discs, some cut by the image edge.
    for (int i = 0; i < width * height / 6; ++i) {
      image.pixel(static_cast<int>(random() % width), static_cast<int>(random() % height))[0] =
          static_cast<std::uint8_t>(random() % 256);
    }
    for (int d = 0; d < 3; ++d) {
      fillDisc(image, {static_cast<int>(random() % width), static_cast<int>(random() % height)},
               5 + static_cast<int>(random() % 20), static_cast<std::uint8_t>(random() % 140));
    }
    MarkSearchParams params;
    params.radius = 3 + static_cast<int>(random() % 25);
    params.darkBelow = 60 + static_cast<int>(random() % 150);
    params.highResolution = random() % 2;
    params.wideWindow = random() % 2;
    params.doubledWindow = random() % 4 == 0;
    const Point around{static_cast<int>(random() % (width + 100)) - 50,
                       static_cast<int>(random() % (height + 100)) - 50};
    const FoundMark fast = searchMark(image.view(), around, params);
    const FoundMark slow = searchMarkBruteForce(image.view(), around, params);
    EXPECT_EQ(fast.position, slow.position) << "trial " << trial;
    EXPECT_EQ(fast.count, slow.count) << "trial " << trial;
  }
}

// Whether the search for a candidate at `centre` examines image pixel (px, py): its offset lies
// on the disc lattice (-R, -R + s, ... below R, on both axes) and inside the disc.
bool discExamines(Point centre, long long px, long long py, const MarkSearchParams& p) {
  const long long r = p.radius;
  const int s = p.highResolution ? 2 : 1;
  const long long u = px - centre.x;
  const long long t = py - centre.y;
  const auto onLattice = [&](long long d) { return d >= -r && d < r && (d + r) % s == 0; };
  return onLattice(u) && onLattice(t) && t * t + u * u <= r * r;
}

template <class Visit>
void forEachCandidate(Point around, const MarkSearchParams& p, Visit&& visit) {
  const SearchWindow w = searchWindow(p);
  const int s = p.highResolution ? 2 : 1;
  for (int y = around.y - w.vertical / 2; y < around.y + w.vertical / 2; y += s) {
    for (int x = around.x - w.horizontal / 2; x < around.x + w.horizontal / 2; x += s) visit(Point{x, y});
  }
}

// The search counted from the image's side: every pixel of the image against every candidate,
// so any radius costs the same.
FoundMark searchOverImagePixels(const RgbImage& image, Point around, const MarkSearchParams& p) {
  FoundMark best;
  forEachCandidate(around, p, [&](Point centre) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        count += image.pixel(x, y)[0] < p.darkBelow && discExamines(centre, x, y, p);
      }
    }
    if (count > best.count) best = FoundMark{centre, count};
  });
  return best;
}

// Discs of any radius, down to none and up to INT_MAX, are counted and painted exactly where
// they cover the image, without reading outside it or overflowing.
TEST(MarkSearch, DiscsOfAnyRadiusCountAndPaintExactlyTheImagePixelsTheyCover) {
  const int radii[] = {INT_MIN, -3, 0, 1, 2, 17, 40, 41, 1000, 4001, 13000, 1 << 20, INT_MAX - 1, INT_MAX};
  std::mt19937 random(777);
  for (const int radius : radii) {
    for (const bool highResolution : {false, true}) {
      const int width = 16 + static_cast<int>(random() % 24);
      const int height = 16 + static_cast<int>(random() % 24);
      RgbImage image(width, height, 255);
      for (int i = 0; i < width * height / 3; ++i) {
        image.pixel(static_cast<int>(random() % width), static_cast<int>(random() % height))[0] = 0;
      }
      MarkSearchParams params;
      params.radius = radius;
      params.highResolution = highResolution;
      params.wideWindow = random() % 2;
      const Point around{static_cast<int>(random() % (width + 120)) - 60,
                         static_cast<int>(random() % (height + 120)) - 60};
      const FoundMark found = searchMark(image.view(), around, params);
      const FoundMark expected = searchOverImagePixels(image, around, params);
      EXPECT_EQ(found.position, expected.position) << "R " << radius << " step " << highResolution;
      EXPECT_EQ(found.count, expected.count) << "R " << radius << " step " << highResolution;

      RgbImage painted = image.clone();
      paintSearchedDiscs(painted, around, params);
      int wrong = 0;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          bool examined = false;
          forEachCandidate(around, params, [&](Point centre) { examined = examined || discExamines(centre, x, y, params); });
          wrong += (painted.pixel(x, y)[2] == kPaintBlue) != examined;
        }
      }
      EXPECT_EQ(wrong, 0) << "R " << radius << " step " << highResolution;
    }
  }
}

TEST(MarkSearch, ThresholdOfAbsurdSizesOrRatesFindsNoMark) {
  EXPECT_EQ(markThreshold(13000, 0.5, false), 265330000);
  EXPECT_EQ(markThreshold(INT_MAX, 0.5, false), INT_MAX);
  EXPECT_EQ(markThreshold(INT_MIN, 0.5, true), INT_MAX);
  EXPECT_EQ(markThreshold(14, std::numeric_limits<double>::quiet_NaN(), false), INT_MAX);
  EXPECT_EQ(markThreshold(14, -std::numeric_limits<double>::infinity(), false), INT_MIN);
}

}  // namespace
}  // namespace omr::engine
