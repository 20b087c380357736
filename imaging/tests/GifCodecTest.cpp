/*
 * Tests the GIF encoder and decoder. Grey images must survive a round trip exactly, and colour
 * must snap to a fixed colour cube. GIFs hand-built by the helper's encodeGifSpec check where a
 * frame sits on the logical screen, colour tables, transparency and interlacing. Malformed or
 * oversized input must be refused. Each test encodes to bytes or a scratch file, decodes again and
 * compares the pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestImages.h"
#include "omr/imaging/Decode.h"
#include "omr/imaging/Encode.h"

namespace omr::imaging {
namespace {

using test::Bytes;
using test::GifSpec;
using test::Rgb;

// Expected screen colours: white is the background under transparent or uncovered pixels; the
// others match palette entries in smallFrame.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

TEST(GifCodec, GreyImagesRoundTripExactly) {
  test::ScratchDir dir;
  const RgbImage original = test::greyImage(33, 21);
  ASSERT_TRUE(writeGif(dir / "sheet.gif", original.view()).ok());
  auto decoded = decodeImageFile(dir / "sheet.gif");
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  ASSERT_EQ(decoded->width(), 33);
  ASSERT_EQ(decoded->height(), 21);
  EXPECT_EQ(test::maxDifference(*decoded, original), 0);
}

TEST(GifCodec, ColourImagesComeBackAsTheNearestCubeColour) {
  RgbImage original(4, 1);
  // Each component is a whole number of cube steps: 51 is one red step, 85 is two green steps of
  // 42.5, and 204 is four blue steps. So every colour should come back unchanged.
  const Rgb colours[] = {{255, 0, 0}, {51, 85, 204}, {0, 0, 0}, {255, 255, 255}};  // on the cube
  for (int x = 0; x < 4; ++x) std::copy(colours[x].begin(), colours[x].end(), original.pixel(x, 0));
  auto decoded = decodeGif(*encodeGif(original.view()));
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  EXPECT_EQ(test::maxDifference(*decoded, original), 0);

  // Off the cube: red and blue steps are 51 apart, green steps 42.5.
  const RgbImage ramp = test::gradientImage(40, 30);
  auto approximated = decodeGif(*encodeGif(ramp.view()));
  ASSERT_TRUE(approximated.ok());
  // The nearest cube level is at most half a step away: 25.5 for red and blue, 21.25 for green.
  // That gives the bound of 26.
  EXPECT_LE(test::maxDifference(*approximated, ramp), 26);
}

// A 4 x 3 screen holding a 2 x 2 frame at (1, 1) that uses palette indices 0 to 3 once each. Tests
// change fields on their own copy.
GifSpec smallFrame() {
  GifSpec spec;
  spec.screenWidth = 4;
  spec.screenHeight = 3;
  spec.left = 1;
  spec.top = 1;
  spec.width = 2;
  spec.height = 2;
  spec.palette = {kBlack, kRed, kBlue, {9, 9, 9}};
  spec.pixels = {0, 1, 2, 3};
  return spec;
}

TEST(GifCodec, DrawsTheFirstFrameOnAWhiteScreen) {
  GifSpec spec = smallFrame();
  spec.transparentIndex = 3;
  spec.secondFrame = true;  // must not be drawn
  auto decoded = decodeGif(test::encodeGifSpec(spec));
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  ASSERT_EQ(decoded->width(), 4);
  ASSERT_EQ(decoded->height(), 3);
  // Indices 0, 1 and 2 land at (1,1), (2,1) and (1,2). Index 3 is transparent, so (2,2) stays
  // white like the uncovered border.
  const std::vector<std::vector<Rgb>> expected{{kWhite, kWhite, kWhite, kWhite},
                                               {kWhite, kBlack, kRed, kWhite},
                                               {kWhite, kBlue, kWhite, kWhite}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(test::pixelAt(*decoded, x, y), expected[y][x]) << x << "," << y;
}

TEST(GifCodec, UsesALocalColourTableAndWidensTheScreenForAFrameBeyondIt) {
  GifSpec spec = smallFrame();
  spec.globalPalette = false;
  spec.screenWidth = 2;
  spec.screenHeight = 2;
  auto decoded = decodeGif(test::encodeGifSpec(spec));
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  // The frame starts at offset 1 and is 2 wide, so it reaches column 2 and row 2. The 2 x 2 screen
  // therefore grows to 3 x 3 rather than clipping the frame.
  EXPECT_EQ(decoded->width(), 3);
  EXPECT_EQ(decoded->height(), 3);
  // No transparentIndex is set here, so index 3 is drawn in its table colour.
  EXPECT_EQ(test::pixelAt(*decoded, 2, 2), (Rgb{9, 9, 9}));
}

TEST(GifCodec, DecodesInterlacedFramesInDisplayOrder) {
  GifSpec spec;
  spec.screenWidth = spec.width = 1;
  spec.screenHeight = spec.height = 11;
  spec.interlaced = true;
  for (int i = 0; i < 16; ++i) {
    const auto v = static_cast<std::uint8_t>(i * 16);
    spec.palette.push_back({v, v, v});
  }
  // Row y stores index y, whose grey is y * 16, so each decoded value shows which stored row
  // landed where. Eleven rows reach all four GIF interlace passes.
  for (int y = 0; y < 11; ++y) spec.pixels.push_back(static_cast<std::uint8_t>(y));
  auto decoded = decodeGif(test::encodeGifSpec(spec));
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  for (int y = 0; y < 11; ++y) EXPECT_EQ(test::pixelAt(*decoded, 0, y)[0], y * 16) << "row " << y;
}

TEST(GifCodec, RefusesMalformedFiles) {
  const Bytes gif = *encodeGif(test::gradientImage(64, 64).view());
  // A cut at 6 leaves only the signature, a cut at 12 stops inside the screen descriptor, and the
  // larger cuts end inside the image data.
  for (std::size_t cut :
       {std::size_t{6}, std::size_t{12}, std::size_t{100}, gif.size() / 2, gif.size() * 3 / 4}) {
    EXPECT_FALSE(decodeGif(std::span(gif).first(cut)).ok()) << "cut at " << cut;
  }

  // A 2 x 2 frame with neither a global nor a local colour table (giflib will not write one).
  const Bytes noTable{'G',  'I', 'F',  '8',  '9', 'a', 2, 0, 2, 0, 0, 0, 0,  // screen, no table
                      0x2C, 0,   0,    0,    0,   2,   0, 2, 0, 0,           // image, no table
                      2,    2,   0x44, 0x01, 0,   ';'};
  EXPECT_FALSE(decodeGif(noTable).ok());

  // Logical screen 20000 x 20000 around a 2 x 2 frame, in a few dozen bytes.
  Bytes huge = test::encodeGifSpec(smallFrame());
  // Bytes 6 to 9 of a GIF hold the screen width and height, low byte first.
  huge[6] = huge[8] = 0x20;
  huge[7] = huge[9] = 0x4E;
  EXPECT_FALSE(decodeGif(huge).ok());

  // A screen descriptor and trailer with no image between them.
  Bytes noImage{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
  EXPECT_FALSE(decodeGif(noImage).ok());
}

// A logical screen of 10000 x 10001 around a 2 x 2 frame, followed by enough bytes that the
// size-to-data ratio alone would let it through.
TEST(GifCodec, RefusesMoreThanAHundredMillionPixels) {
  Bytes gif = test::encodeGifSpec(smallFrame());
  gif[6] = 0x10;  // 10000 = 0x2710, little-endian
  gif[7] = 0x27;
  gif[8] = 0x11;  // 10001
  gif[9] = 0x27;
  // Zero padding keeps the file from looking implausibly small, so only the pixel cap can refuse
  // it: 10000 x 10001 = 100,010,000 pixels.
  gif.resize(30000, 0);
  auto decoded = decodeGif(gif);
  ASSERT_FALSE(decoded.ok());
  EXPECT_NE(decoded.error().message.find("million pixels"), std::string::npos) << decoded.error().message;
}

}  // namespace
}  // namespace omr::imaging
