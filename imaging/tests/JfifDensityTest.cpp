/*
 * Tests JFIF density handling. readJfifDensity reads the density from files whose extension is
 * .jpg or .jpeg in any case, or from bytes. withJfifDensity stamps a density into JPEG bytes. When
 * no density is found, found is false and both values are -1. Most tests make JPEGs with
 * encodeJpeg or writeJpeg and some patch header bytes by hand.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "TestImages.h"
#include "omr/imaging/Decode.h"
#include "omr/imaging/Encode.h"
#include "omr/imaging/JfifDensity.h"

namespace omr::imaging {
namespace {

using test::Bytes;

// One file name with the density written into it, and whether the file-based reader is expected to
// report it.
struct DensityCase {
  const char* name;
  int densityX;
  int densityY;
  bool found;
};

class JfifDensityFile : public ::testing::TestWithParam<DensityCase> {};

TEST_P(JfifDensityFile, ReadsTheHeaderOfJpegNamedFilesOnly) {
  const DensityCase& c = GetParam();
  test::ScratchDir dir;
  const RgbImage image = test::gradientImage(8, 8);
  // The same density is written whatever the name, so any difference in the result comes only from
  // the name check.
  ASSERT_TRUE(writeJpeg(dir / c.name, image.view(), 75, c.densityX, c.densityY).ok());

  const JfifDensity density = readJfifDensity(dir / c.name);
  EXPECT_EQ(density.found, c.found);
  // When nothing is found, both values must be -1, not the numbers written.
  EXPECT_EQ(density.x, c.found ? c.densityX : -1);
  EXPECT_EQ(density.y, c.found ? c.densityY : -1);
}

INSTANTIATE_TEST_SUITE_P(Names, JfifDensityFile,
                         ::testing::Values(DensityCase{"high.jpg", 300, 300, true},
                                           DensityCase{"low.jpg", 200, 200, true},
                                           DensityCase{"mixed.jpeg", 300, 200, true},
                                           DensityCase{"UPPER.JPG", 300, 300, true},
                                           DensityCase{"Mixed.JpEg", 600, 600, true},
                                           DensityCase{"page.png", 300, 300, false},
                                           DensityCase{"page.jpg.bak", 300, 300, false},
                                           DensityCase{"jpg", 300, 300, false}),
                         [](const auto& testInfo) {
                           // gtest parameter names may contain only letters, digits and
                           // underscores, so "page.jpg.bak" becomes "page_jpg_bak".
                           std::string name;
                           for (char ch : std::string(testInfo.param.name))
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

TEST(JfifDensity, IgnoresTheDensityUnit) {
  Bytes bytes = *encodeJpeg(test::gradientImage(8, 8).view(), 75, 118, 118);
  // The units byte sits at offset 13: SOI (2) + APP0 marker (2) + length (2) + "JFIF\0" (5) +
  // version (2).
  ASSERT_EQ(bytes[13], 1);  // dots per inch as written
  bytes[13] = 2;            // dots per centimetre: still taken as the plain numbers
  const JfifDensity density = readJfifDensity(bytes);
  EXPECT_TRUE(density.found);
  EXPECT_EQ(density.x, 118);
  EXPECT_EQ(density.y, 118);
}

TEST(JfifDensity, ReadsSixteenBitValuesBigEndian) {
  // Offsets 14 to 17 should then hold 0x12, 0x34, 0xFE, 0xDC. Reading them in the wrong order
  // would give 0x3412.
  Bytes bytes = *encodeJpeg(test::gradientImage(8, 8).view(), 75, 0x1234, 0xFEDC);
  const JfifDensity density = readJfifDensity(bytes);
  EXPECT_EQ(density.x, 0x1234);
  EXPECT_EQ(density.y, 0xFEDC);
}

TEST(JfifDensity, ExifOnlyJpegHasNoDensity) {
  test::ScratchDir dir;
  // SOI, then an APP1 "Exif" segment where a JFIF writer would put APP0.
  const Bytes exif{0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f', 0,    0,
                   'M',  'M',  0,    42,   0,    0,    0,   8,   0,   0,   0xFF, 0xD9};
  test::writeBytes(dir / "camera.jpg", exif);
  const JfifDensity density = readJfifDensity(dir / "camera.jpg");
  EXPECT_FALSE(density.found);
  EXPECT_EQ(density.x, -1);
  EXPECT_EQ(density.y, -1);
}

TEST(JfifDensity, MissingOrShortFilesHaveNoDensity) {
  test::ScratchDir dir;
  EXPECT_FALSE(readJfifDensity(dir / "absent.jpg").found);
  const Bytes jpeg = *encodeJpeg(test::gradientImage(8, 8).view(), 75, 300, 300);
  // Twelve bytes end before the units and density fields, so the header is incomplete.
  test::writeBytes(dir / "short.jpg", std::span(jpeg).first(12));
  EXPECT_FALSE(readJfifDensity(dir / "short.jpg").found);
  EXPECT_FALSE(readJfifDensity(Bytes{}).found);
}

// A page extracted from a PDF gets the page's resolution whether its JPEG had a JFIF header or
// not; the coded image is the same.
TEST(JfifDensity, DensityIsWrittenIntoAJpegWithOrWithoutAJfifHeader) {
  const RgbImage image = test::gradientImage(16, 8);
  const Bytes jfif = *encodeJpeg(image.view(), 90, 72, 72);
  // The same JPEG with its APP0 segment (2 + 16 bytes after SOI) taken out.
  Bytes bare(jfif.begin(), jfif.begin() + 2);
  // The APP0 segment runs from offset 2 to 19: a 2-byte marker plus a 16-byte body. Copying from
  // offset 20 drops it whole.
  bare.insert(bare.end(), jfif.begin() + 20, jfif.end());
  ASSERT_FALSE(readJfifDensity(bare).found);
  for (const Bytes* original : {&jfif, static_cast<const Bytes*>(&bare)}) {
    // One copy already has an APP0 segment and the other has none. Both must come out with a JFIF
    // density in dots per inch and unchanged image data.
    const Bytes stamped = withJfifDensity(*original, 300, 200);
    const JfifDensity density = readJfifDensity(stamped);
    EXPECT_TRUE(density.found);
    EXPECT_EQ(density.x, 300);
    EXPECT_EQ(density.y, 200);
    EXPECT_EQ(stamped[13], 1) << "dots per inch";
    auto decoded = decodeJpeg(stamped);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(test::maxDifference(*decoded, *decodeJpeg(jfif)), 0);
  }
  // Input that does not start like a JPEG gives empty bytes rather than an exception.
  EXPECT_TRUE(withJfifDensity(Bytes{'B', 'M', 0}, 300, 300).empty());
}

}  // namespace
}  // namespace omr::imaging
