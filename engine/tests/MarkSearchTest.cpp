#include "MarkSearch.h"

#include <gtest/gtest.h>

#include <random>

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

}  // namespace
}  // namespace omr::engine
