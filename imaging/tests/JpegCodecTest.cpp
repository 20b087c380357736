#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestImages.h"
#include "omr/imaging/Decode.h"
#include "omr/imaging/Encode.h"
#include "omr/imaging/JfifDensity.h"

namespace omr::imaging {
namespace {

using test::Bytes;
using test::JpegVariant;

// Quality 95 keeps a smooth ramp within a few levels on average; single samples near chroma
// edges may move further.
constexpr double kMeanTolerance = 3.0;
constexpr int kMaxTolerance = 24;

void expectClose(const RgbImage& decoded, const RgbImage& original) {
  ASSERT_EQ(decoded.width(), original.width());
  ASSERT_EQ(decoded.height(), original.height());
  EXPECT_LT(test::meanDifference(decoded, original), kMeanTolerance);
  EXPECT_LE(test::maxDifference(decoded, original), kMaxTolerance);
}

// Big-endian 16-bit height and width follow the SOF marker's length and precision bytes.
void setFrameSize(Bytes& jpeg, int width, int height) {
  for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(height);
      jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(width);
      return;
    }
  }
  FAIL() << "no frame header";
}

TEST(JpegCodec, RoundTripsThroughAFile) {
  test::ScratchDir dir;
  const RgbImage original = test::gradientImage(61, 47);  // not a multiple of the block size
  ASSERT_TRUE(writeJpeg(dir / "page.jpg", original.view(), 95, 300, 300).ok());
  auto decoded = decodeImageFile(dir / "page.jpg");
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  expectClose(*decoded, original);
}

TEST(JpegCodec, QualityTradesSizeForFidelity) {
  const RgbImage original = test::gradientImage(64, 64);
  const Bytes low = *encodeJpeg(original.view(), 10);
  const Bytes high = *encodeJpeg(original.view(), 95);
  EXPECT_LT(low.size(), high.size());
  EXPECT_GT(test::meanDifference(*decodeJpeg(low), original),
            test::meanDifference(*decodeJpeg(high), original));
}

TEST(JpegCodec, WritesDensityInDotsPerInchOnlyWhenKnown) {
  const RgbImage image = test::gradientImage(8, 8);
  const Bytes known = *encodeJpeg(image.view(), 75, 300, 200);
  EXPECT_EQ(known[13], 1);
  const JfifDensity density = readJfifDensity(known);
  EXPECT_EQ(density.x, 300);
  EXPECT_EQ(density.y, 200);

  const Bytes unknown = *encodeJpeg(image.view(), 75);
  EXPECT_EQ(unknown[13], 0);  // libjpeg's default: aspect ratio only, 1:1
  EXPECT_EQ(readJfifDensity(unknown).x, 1);
}

TEST(JpegCodec, EncodesFromAViewWithPaddedRows) {
  const RgbImage original = test::gradientImage(16, 16);
  // A 10 x 16 window of the image: its rows are 48 bytes apart but only 30 bytes wide.
  const RgbView window{original.data(), 10, 16, original.stride()};
  auto decoded = decodeJpeg(*encodeJpeg(window, 95));
  ASSERT_TRUE(decoded.ok());
  ASSERT_EQ(decoded->width(), 10);
  EXPECT_LT(std::abs(test::pixelAt(*decoded, 9, 15)[0] - test::pixelAt(original, 9, 15)[0]), 10);
}

TEST(JpegCodec, RefusesEmptyViewsAndUnwritablePaths) {
  EXPECT_FALSE(encodeJpeg(RgbView{}, 75).ok());
  test::ScratchDir dir;
  const RgbImage image = test::gradientImage(4, 4);
  const auto status = writeJpeg(dir / "missing-folder" / "x.jpg", image.view(), 75);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().message.find("can't open"), std::string::npos);
}

TEST(JpegCodec, ReplacesAnExistingFileAndLeavesNoTemporaryBehind) {
  test::ScratchDir dir;
  test::writeBytes(dir / "page.jpg", Bytes{'o', 'l', 'd'});
  ASSERT_TRUE(writeJpeg(dir / "page.jpg", test::gradientImage(8, 8).view(), 75).ok());
  EXPECT_TRUE(decodeImageFile(dir / "page.jpg").ok());
  const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()),
                                     std::filesystem::directory_iterator());
  EXPECT_EQ(entries, 1);
}

class JpegVariants : public ::testing::TestWithParam<JpegVariant> {};

TEST_P(JpegVariants, DecodeToRgb) {
  const JpegVariant variant = GetParam();
  RgbImage original = test::gradientImage(40, 24);
  if (variant == JpegVariant::Greyscale) original = test::greyImage(40, 24);
  auto decoded = decodeJpeg(test::encodeJpegVariant(original, variant));
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  expectClose(*decoded, original);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JpegVariants,
                         ::testing::Values(JpegVariant::Progressive, JpegVariant::Greyscale,
                                           JpegVariant::AdobeCmyk, JpegVariant::AdobeYcck));

TEST(JpegCodec, NonAdobeCmykIsTakenAsPlainInk) {
  // Without the Adobe marker, libjpeg still reads four components as CMYK; stored values are
  // then ink amounts, so full ink everywhere is black.
  const RgbImage white = RgbImage(16, 16, 255);
  Bytes jpeg = test::encodeJpegVariant(white, JpegVariant::AdobeCmyk);
  const auto adobe =
      std::search(jpeg.begin(), jpeg.end(), std::begin("Adobe"), std::end("Adobe") - 1);
  ASSERT_NE(adobe, jpeg.end());
  *adobe = 'X';  // an unknown APP14 segment now
  auto decoded = decodeJpeg(jpeg);
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  EXPECT_LE(test::pixelAt(*decoded, 8, 8)[0], 2);
}

TEST(JpegCodec, RefusesTruncatedData) {
  const RgbImage image = test::gradientImage(64, 64);
  for (JpegVariant variant : {JpegVariant::Progressive, JpegVariant::AdobeCmyk}) {
    const Bytes jpeg = test::encodeJpegVariant(image, variant);
    for (std::size_t cut : {std::size_t{2}, std::size_t{20}, std::size_t{200}, jpeg.size() / 2,
                            jpeg.size() - 40, jpeg.size() - 2}) {
      EXPECT_FALSE(decodeJpeg(std::span(jpeg).first(cut)).ok()) << "cut at " << cut;
    }
  }
}

TEST(JpegCodec, RefusesDataCutShortByAMarker) {
  // The first half of the entropy-coded data followed by an end-of-image marker.
  const Bytes full = *encodeJpeg(test::gradientImage(64, 64).view(), 90);
  const Bytes startOfScan{0xFF, 0xDA};
  const auto scan = std::search(full.begin(), full.end(), startOfScan.begin(), startOfScan.end());
  ASSERT_NE(scan, full.end());
  Bytes jpeg(full.begin(), scan + (full.end() - scan) / 2);
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  EXPECT_FALSE(decodeJpeg(jpeg).ok());
}

// Where the entropy-coded data of the scan starting at `scan` ends: at the next marker that
// is neither a stuffed zero nor a restart marker.
Bytes::iterator endOfScan(Bytes& jpeg, Bytes::iterator scan) {
  auto at = scan + 2 + (scan[2] << 8 | scan[3]);  // past the scan header
  while (at + 1 < jpeg.end() && !(at[0] == 0xFF && at[1] != 0 && (at[1] & 0xF8) != 0xD0)) ++at;
  return at;
}

TEST(JpegCodec, RefusesEndlessScans) {
  // The first (DC) scan of a progressive file repeated in place: libjpeg only warns about the
  // pointless repetition, so without a limit every copy would cost another pass.
  Bytes jpeg = test::encodeJpegVariant(test::gradientImage(16, 16), JpegVariant::Progressive);
  const Bytes startOfScan{0xFF, 0xDA};
  const auto first = std::search(jpeg.begin(), jpeg.end(), startOfScan.begin(), startOfScan.end());
  const auto end = endOfScan(jpeg, first);
  const Bytes scan(first, end);
  const auto insertAt = end - jpeg.begin();
  for (int copies = 0; copies < 600; ++copies) {
    jpeg.insert(jpeg.begin() + insertAt, scan.begin(), scan.end());
    if (copies == 10) {
      ASSERT_TRUE(decodeJpeg(jpeg).ok()) << "a few repeats are tolerated";
    }
  }
  const auto decoded = decodeJpeg(jpeg);
  ASSERT_FALSE(decoded.ok());
  EXPECT_NE(decoded.error().message.find("scans"), std::string::npos) << decoded.error().message;
}

TEST(JpegCodec, RefusesImplausibleFrameSizes) {
  const Bytes original = *encodeJpeg(test::gradientImage(16, 16).view(), 75);
  for (auto [width, height] : {std::pair{20000, 20000}, {30000, 10}, {0, 16}, {5000, 5000}}) {
    Bytes jpeg = original;
    setFrameSize(jpeg, width, height);
    auto decoded = decodeJpeg(jpeg);
    EXPECT_FALSE(decoded.ok()) << width << " x " << height;
  }
}

// Just over 100 million pixels, each side within the limit, in a file long enough that the
// size-to-data ratio alone would let it through: refused before the image is allocated.
TEST(JpegCodec, RefusesMoreThanAHundredMillionPixels) {
  Bytes jpeg = *encodeJpeg(test::gradientImage(16, 16).view(), 75);
  setFrameSize(jpeg, 10000, 10001);
  jpeg.resize(30000, 0);
  auto decoded = decodeJpeg(jpeg);
  ASSERT_FALSE(decoded.ok());
  EXPECT_NE(decoded.error().message.find("million pixels"), std::string::npos) << decoded.error().message;
}

}  // namespace
}  // namespace omr::imaging
