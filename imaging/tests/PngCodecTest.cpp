/*
 * Tests the PNG encoder and decoder. Images must round-trip exactly, density must be written as a
 * pHYs chunk, and every colour type, bit depth and kind of transparency must decode to RGB
 * composited on white. Interlaced images must decode, and damaged, oversized or decompression-bomb
 * headers must be refused. The helper's encodePngSpec builds the odd layouts that encodePng does
 * not produce.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <png.h>
#include <zlib.h>

#include "TestImages.h"
#include "omr/imaging/Decode.h"
#include "omr/imaging/Encode.h"

namespace omr::imaging {
namespace {

using test::Bytes;
using test::PngSpec;
using test::Rgb;

TEST(PngCodec, RoundTripsExactlyThroughAFile) {
  test::ScratchDir dir;
  const RgbImage original = test::gradientImage(37, 23);
  ASSERT_TRUE(writePng(dir / "page.png", original.view()).ok());
  auto decoded = decodeImageFile(dir / "page.png");
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  ASSERT_EQ(decoded->width(), 37);
  ASSERT_EQ(decoded->height(), 23);
  EXPECT_EQ(test::maxDifference(*decoded, original), 0);
}

TEST(PngCodec, WritesDensityAsPixelsPerMetre) {
  const Bytes png = *encodePng(test::gradientImage(4, 4).view(), 300, 300);
  const std::string tag = "pHYs";
  const auto at = std::search(png.begin(), png.end(), tag.begin(), tag.end());
  ASSERT_NE(at, png.end());
  const auto* fields = &*at + 4;  // x and y in pixels per metre, then the unit
  // 300 dpi is 300 / 0.0254 = 11811.02 pixels per metre, stored big-endian.
  EXPECT_EQ(fields[0] << 24 | fields[1] << 16 | fields[2] << 8 | fields[3], 11811);
  EXPECT_EQ(fields[8], PNG_RESOLUTION_METER);

  const Bytes plain = *encodePng(test::gradientImage(4, 4).view());
  // With no density given, no pHYs chunk is written at all.
  EXPECT_EQ(std::search(plain.begin(), plain.end(), tag.begin(), tag.end()), plain.end());
}

// One single-row PNG layout and the RGB pixels expected from it after compositing on white.
struct PngCase {
  const char* name;
  PngSpec spec;
  std::vector<Rgb> expected;  // the pixels of the single row, left to right
};

class PngVariants : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngVariants, DecodeToRgbOnWhite) {
  const PngCase& c = GetParam();
  auto decoded = decodePng(test::encodePngSpec(c.spec));
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  ASSERT_EQ(decoded->width(), static_cast<int>(c.expected.size()));
  for (int x = 0; x < decoded->width(); ++x) {
    EXPECT_EQ(test::pixelAt(*decoded, x, 0), c.expected[x]) << "pixel " << x;
  }
}

// A one-row PNG in the given colour type and depth. The row bytes are raw samples, before
// filtering.
PngSpec row(int colourType, int bitDepth, int width, Bytes bytes) {
  PngSpec spec;
  spec.width = width;
  spec.height = 1;
  spec.colourType = colourType;
  spec.bitDepth = bitDepth;
  spec.rows = {std::move(bytes)};
  return spec;
}

PngSpec paletteWithAlpha() {
  // At 4 bits, bytes 0x01 and 0x23 give indices 0, 1, 2 and 3. Entry 1 is fully transparent and
  // becomes white. Entry 2 is black at alpha 128 and comes out as 127 grey.
  PngSpec spec = row(PNG_COLOR_TYPE_PALETTE, 4, 4, {0x01, 0x23});
  spec.palette = {{10, 20, 30}, {200, 0, 0}, {0, 0, 0}, {0, 90, 0}};
  spec.alpha = {255, 0, 128};  // entry 3 has no alpha given: opaque
  return spec;
}

PngSpec greyWithKey() {
  PngSpec spec = row(PNG_COLOR_TYPE_GRAY, 8, 3, {0x40, 0x41, 0x00});
  // Samples equal to 0x40 count as transparent and become white; 0x41 stays as it is.
  spec.transparentGrey = 0x40;
  return spec;
}

// Worked cases: the bits 1,0,1 give white, black, white. 16-bit 0x12FF gives 0x12. Grey 0 with
// alpha 0 is white. Rgba16 at alpha 0x8000 is about half colour and half white: red 100 → 177,
// green 0 → 127, blue 200 → 227.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, PngVariants,
    ::testing::Values(
        PngCase{"Grey1",
                row(PNG_COLOR_TYPE_GRAY, 1, 3, {0b10100000}),
                {{255, 255, 255}, {0, 0, 0}, {255, 255, 255}}},
        PngCase{"Grey16KeepsHighByte",
                row(PNG_COLOR_TYPE_GRAY, 16, 2, {0x12, 0xFF, 0xAB, 0x01}),
                {{0x12, 0x12, 0x12}, {0xAB, 0xAB, 0xAB}}},
        PngCase{"GreyAlpha",
                row(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, {0, 255, 0, 0}),
                {{0, 0, 0}, {255, 255, 255}}},
        PngCase{"Rgba16",
                row(PNG_COLOR_TYPE_RGB_ALPHA, 16, 1, {0x64, 0, 0, 0, 0xC8, 0, 0x80, 0}),
                {{177, 127, 227}}},
        PngCase{"PaletteAlpha",
                paletteWithAlpha(),
                {{10, 20, 30}, {255, 255, 255}, {127, 127, 127}, {0, 90, 0}}},
        PngCase{"GreyKey", greyWithKey(), {{255, 255, 255}, {0x41, 0x41, 0x41}, {0, 0, 0}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(PngCodec, DecodesInterlacedImages) {
  const RgbImage original = test::gradientImage(17, 13);
  PngSpec spec;
  spec.width = 17;
  spec.height = 13;
  spec.colourType = PNG_COLOR_TYPE_RGB;
  spec.interlaced = true;
  // Each row copies stride bytes, which is exactly width * 3 for an RgbImage.
  for (int y = 0; y < 13; ++y)
    spec.rows.emplace_back(original.row(y), original.row(y) + original.stride());
  auto decoded = decodePng(test::encodePngSpec(spec));
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  EXPECT_EQ(test::maxDifference(*decoded, original), 0);
}

// A cut at 8 keeps only the signature and a cut at 20 ends inside the header chunk. The later cuts
// lose part of the compressed data or the chunks after it.
TEST(PngCodec, RefusesTruncatedAndCorruptData) {
  const Bytes png = *encodePng(test::gradientImage(64, 64).view());
  for (std::size_t cut :
       {std::size_t{8}, std::size_t{20}, std::size_t{40}, png.size() / 2, png.size() - 30}) {
    EXPECT_FALSE(decodePng(std::span(png).first(cut)).ok()) << "cut at " << cut;
  }
  Bytes badCrc = png;
  badCrc[29] ^= 0x01;  // last byte of the header chunk's checksum
  EXPECT_FALSE(decodePng(badCrc).ok());
}

// IHDR data starts at byte 16; rewriting it needs a fresh checksum, which the decoder would
// otherwise refuse first.
Bytes withHeaderSize(Bytes png, int width, int height) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  // The checksum covers the chunk type and the 13 data bytes, 17 bytes from offset 12, and is
  // stored big-endian at offset 29.
  const png_uint_32 crc = static_cast<png_uint_32>(crc32(0, png.data() + 12, 17));
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  return png;
}

TEST(PngCodec, RefusesImplausibleHeaderSizes) {
  const Bytes original = *encodePng(test::gradientImage(8, 8).view());
  // 20001 is one column past a single-side limit and 20000 x 20000 is 400 million pixels. 3000 x
  // 3000 is under the pixel cap, so its refusal comes from another check.
  for (auto [width, height] : {std::pair{20001, 1}, {20000, 20000}, {3000, 3000}}) {
    auto decoded = decodePng(withHeaderSize(original, width, height));
    ASSERT_FALSE(decoded.ok()) << width << " x " << height;
  }
}

// The decompression bomb: a few kilobytes of deflate claim more than 100 million pixels. The
// zeros after the end are only there so that the size-to-data ratio would let it through.
TEST(PngCodec, RefusesMoreThanAHundredMillionPixels) {
  // 10000 x 10001 = 100,010,000 pixels, just over the cap. Padding to 20000 bytes keeps the file
  // from looking too small for its size.
  Bytes png = withHeaderSize(*encodePng(test::gradientImage(8, 8).view()), 10000, 10001);
  png.resize(20000, 0);
  auto decoded = decodePng(png);
  ASSERT_FALSE(decoded.ok());
  EXPECT_NE(decoded.error().message.find("million pixels"), std::string::npos) << decoded.error().message;
}

}  // namespace
}  // namespace omr::imaging
