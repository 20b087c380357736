/*
 * These gtest cases pin the cut-out steps to exact pixel values. They cover rotation,
 * nearest-neighbour scaling, the fused rotate-and-scale step, sharpening, boxes reaching outside
 * the image and the box and file-name helpers. Each builds a small image of known values and
 * checks chosen pixels or byte-for-byte equality.
 */
#include "CutOut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace omr::engine {
namespace {

using imaging::RgbImage;

RgbImage filled(int w, int h, std::uint8_t value) { return RgbImage(w, h, value); }

// A zero-angle rotation still rewrites pixels: 255 becomes 253 and 100 becomes 98. The untouched
// channels of a changed pixel lose two levels as well. Column 5 and row 3 stay 255.
TEST(CutOut, UnrotatedCopyLosesTwoLevelsAndKeepsTheLastRowAndColumnWhite) {
  RgbImage source = filled(6, 4, 255);
  for (int x = 0; x < 3; ++x) source.pixel(x, 1)[0] = 100;
  const RgbImage out = rotateArea(source, 0.0);
  EXPECT_EQ(out.pixel(0, 0)[0], 253);
  EXPECT_EQ(out.pixel(0, 1)[0], 98);
  EXPECT_EQ(out.pixel(2, 1)[0], 98);
  EXPECT_EQ(out.pixel(2, 1)[1], 253);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(out.pixel(5, y)[0], 255) << y;
  for (int x = 0; x < 6; ++x) EXPECT_EQ(out.pixel(x, 3)[2], 255) << x;
}

TEST(CutOut, QuarterTurnMovesPixelsAboutTheCentre) {
  RgbImage source = filled(9, 9, 255);
  source.pixel(6, 4)[0] = 0;  // two right of the centre (4, 4)
  const RgbImage out = rotateArea(source, std::numbers::pi / 2);
  // With C = 0 and S = 1024 the target pixel two above the centre reads the source pixel two
  // right of it.
  EXPECT_LT(out.pixel(4, 2)[0], 10);
  EXPECT_GT(out.pixel(6, 4)[0], 200);
}

// Each target x reads source x equal to 300 * x / 225, truncated. So x = 1 gives 1.33, which reads
// 1, and x = 3 gives exactly 4.
TEST(CutOut, ScalesByNearestNeighbourWithIntegerPositions) {
  RgbImage source = filled(300, 200, 0);
  for (int x = 0; x < 300; ++x) source.pixel(x, 0)[1] = static_cast<std::uint8_t>(x % 256);
  const auto scaled = scaleArea(source, 0.75);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->width(), 225);
  EXPECT_EQ(scaled->height(), 150);
  EXPECT_EQ(scaled->pixel(1, 0)[1], 1);   // 300 * 1 / 225 = 1
  EXPECT_EQ(scaled->pixel(3, 0)[1], 4);   // 300 * 3 / 225 = 4
  const auto same = scaleArea(source, 1.0);
  ASSERT_TRUE(same);
  EXPECT_TRUE(std::equal(same->data(), same->data() + same->sizeBytes(), source.data()));
  // Rate 2.5 gives a width of 300 * 2.5 = 750; both extreme rates give no image.
  EXPECT_TRUE(scaleArea(source, 2.5));  // beyond the old doubled buffers, still sized right
  EXPECT_EQ(scaleArea(source, 2.5)->width(), 750);
  EXPECT_FALSE(scaleArea(source, 0.001));
  EXPECT_FALSE(scaleArea(source, 1e9));
}

// The fused step must match rotating then scaling byte for byte. This is checked across zero,
// small, negative and large angles and rates below and above one.
TEST(CutOut, RotatingWhileScalingEqualsRotatingThenScaling) {
  RgbImage source = filled(157, 61, 255);
  for (int y = 0; y < 61; ++y) {
    for (int x = 0; x < 157; ++x) source.pixel(x, y)[(x + y) % 3] = static_cast<std::uint8_t>((x * 7 + y * 13) % 256);
  }
  for (const double angle : {0.0, 0.013, -0.2, 1.0}) {
    for (const double rate : {0.75, 1.0, 0.5, 1.6}) {
      const auto fused = rotateAndScaleArea(source, angle, rate);
      const auto composed = scaleArea(rotateArea(source, angle), rate);
      ASSERT_TRUE(fused && composed);
      ASSERT_EQ(fused->width(), composed->width());
      EXPECT_TRUE(std::equal(fused->data(), fused->data() + fused->sizeBytes(), composed->data()))
          << angle << " " << rate;
    }
  }
}

TEST(CutOut, SharpensAgainstTheMeanOfExistingNeighbours) {
  RgbImage source = filled(3, 1, 100);
  source.pixel(2, 0)[0] = 200;
  EXPECT_TRUE(std::equal(source.data(), source.data() + source.sizeBytes(),
                         sharpenArea(source, 0).data()));
  // Each pixel moves away from the mean of itself and its existing horizontal neighbours, scaled
  // by the amount the rate gives.
  const RgbImage out = sharpenArea(source, 15);  // amount 1
  // Corner (0,0): mean of 100, 100 = 100 -> 100. Middle: (100+100+200)/3 = 133 -> 100 - 33 = 67.
  // Right end: (200+100)/2 = 150 -> 200 + 50 = 250.
  EXPECT_EQ(out.pixel(0, 0)[0], 100);
  EXPECT_EQ(out.pixel(1, 0)[0], 67);
  EXPECT_EQ(out.pixel(2, 0)[0], 250);
  // A large rate pushes the right end above 255 and the middle below 0; both are clamped.
  EXPECT_EQ(sharpenArea(source, 150).pixel(2, 0)[0], 255);  // clamped
  EXPECT_EQ(sharpenArea(source, 150).pixel(1, 0)[0], 0);
}

TEST(CutOut, BoxesReachingOutsideTheImageAreWhiteThere) {
  RgbImage image = filled(10, 10, 0);
  // Box pixels outside the 10 by 10 image read white (255), while pixels inside copy the source.
  const auto box = copyBox(image.view(), Box{-2, 8, 5, 4});
  ASSERT_TRUE(box);
  EXPECT_EQ(box->pixel(0, 0)[0], 255);  // x -2
  EXPECT_EQ(box->pixel(2, 0)[0], 0);    // x 0, y 8
  EXPECT_EQ(box->pixel(2, 2)[0], 255);  // y 10
  // A box entirely outside still yields an image; zero width and oversized dimensions yield none.
  EXPECT_TRUE(copyBox(image.view(), Box{50, 50, 3, 3}));
  EXPECT_FALSE(copyBox(image.view(), Box{0, 0, 0, 5}));
  EXPECT_FALSE(copyBox(image.view(), Box{0, 0, 30000, 5}));
  EXPECT_FALSE(copyBox(image.view(), Box{0, 0, 19000, 19000}));  // 361 M pixels
}

TEST(CutOut, BoxIsTheOffsetBoundingBoxOfTheCorners) {
  const ImageArea area{{Point{10, 20}, Point{110, 18}, Point{112, 80}, Point{8, 82}}};
  // The box is the bounding box of the corners shifted by (5, -3). Left is 8 + 5 = 13 and top is
  // 18 - 3 = 15. Width is 112 - 8 = 104 and height is 82 - 18 = 64, max minus min with no +1.
  const Box box = areaBox(area, 5, -3);
  EXPECT_EQ(box.left, 13);
  EXPECT_EQ(box.top, 15);
  EXPECT_EQ(box.width, 104);
  EXPECT_EQ(box.height, 64);
  // The index is zero-padded to three digits after an underscore, with ".jpg" appended.
  EXPECT_EQ(cutOutFileName("/tmp/a001", 7), "/tmp/a001_007.jpg");
}

}  // namespace
}  // namespace omr::engine
