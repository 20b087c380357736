/*
 * Tests RgbImage and two in-place transforms. Pixels are packed RGB rows with stride width * 3 and
 * no padding, and RgbView looks at the same memory. Sizes outside 1 to kMaxImageDimension make the
 * constructor throw std::invalid_argument and make tryCreate report failure. clone gives a
 * separate copy, and flipVertically and rotate180 are checked pixel by pixel at odd and even
 * sizes.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestImages.h"
#include "omr/imaging/RgbImage.h"
#include "omr/imaging/Transform.h"

namespace omr::imaging {
namespace {

using test::gradientImage;
using test::pixelAt;

TEST(RgbImage, LaysOutPixelsAsRgbRowsWithoutPadding) {
  // The third argument fills every byte, which the check on row(1) below depends on.
  RgbImage image(5, 3, 7);
  EXPECT_EQ(image.stride(), 15);
  EXPECT_EQ(image.sizeBytes(), 45u);
  image.pixel(4, 2)[0] = 1;
  // Pixel (4, 2) starts at 2 × 15 + 4 × 3 = 42.
  EXPECT_EQ(image.data()[2 * 15 + 4 * 3], 1);

  const RgbView view = image.view();
  EXPECT_EQ(view.data, image.data());
  EXPECT_EQ(view.width, 5);
  EXPECT_EQ(view.height, 3);
  EXPECT_EQ(view.row(2), image.row(2));
  EXPECT_EQ(view.row(1)[0], 7);
}

TEST(RgbImage, RefusesSizesOutsideTheLimits) {
  for (auto [width, height] : {std::pair{0, 1},
                               {1, 0},
                               {-3, 4},
                               {kMaxImageDimension + 1, 1},
                               {1, kMaxImageDimension + 1}}) {
    EXPECT_THROW(RgbImage(width, height), std::invalid_argument) << width << " x " << height;
    EXPECT_FALSE(RgbImage::tryCreate(width, height).ok()) << width << " x " << height;
  }
  // The limit itself is allowed; only values past it are refused.
  EXPECT_TRUE(RgbImage::tryCreate(kMaxImageDimension, 1).ok());
}

TEST(RgbImage, CloneIsIndependent) {
  RgbImage original = gradientImage(4, 4);
  RgbImage copy = original.clone();
  // The XOR always changes the byte, so any memory shared with the original would show up here.
  copy.pixel(1, 1)[0] ^= 0xFF;
  EXPECT_NE(pixelAt(copy, 1, 1), pixelAt(original, 1, 1));
  EXPECT_EQ(pixelAt(copy, 2, 2), pixelAt(original, 2, 2));
}

class Transforms : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Transforms, FlipVerticallyReversesRows) {
  const auto [width, height] = GetParam();
  const RgbImage original = gradientImage(width, height);
  RgbImage flipped = original.clone();
  flipVertically(flipped);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(pixelAt(flipped, x, y), pixelAt(original, x, height - 1 - y)) << x << "," << y;
}

TEST_P(Transforms, Rotate180MovesEveryPixelToTheOppositeCorner) {
  const auto [width, height] = GetParam();
  const RgbImage original = gradientImage(width, height);
  RgbImage turned = original.clone();
  rotate180(turned);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(pixelAt(turned, x, y), pixelAt(original, width - 1 - x, height - 1 - y))
          << x << "," << y;
  // Two half turns must restore the original exactly.
  rotate180(turned);
  EXPECT_EQ(test::maxDifference(turned, original), 0);
}

// Odd and even sizes: the middle row or pixel must stay put.
INSTANTIATE_TEST_SUITE_P(Sizes, Transforms,
                         ::testing::Values(std::pair{1, 1}, std::pair{3, 2}, std::pair{4, 5},
                                           std::pair{7, 1}));

}  // namespace
}  // namespace omr::imaging
