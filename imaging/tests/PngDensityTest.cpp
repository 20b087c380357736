/*
 * Tests readPngDensity and withPngDensity. They turn a PNG pHYs chunk into dots per inch and write
 * one back, reporting the result in the same JfifDensity shape as the JPEG reader. The reader
 * counts a chunk only when it is complete, uses metres as the unit, comes before the image data
 * and holds nonzero values. File content decides, not the file name. Stamping must leave exactly
 * one pHYs chunk and unchanged pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestImages.h"
#include "omr/imaging/Decode.h"
#include "omr/imaging/Encode.h"
#include "omr/imaging/PngDensity.h"

namespace omr::imaging {
namespace {

using test::Bytes;

// A small PNG with a pHYs chunk for the given dots per inch.
Bytes pngWithDensity(int dpiX, int dpiY) {
  return *encodePng(test::gradientImage(6, 4).view(), dpiX, dpiY);
}

// Offset of the "pHYs" type field; equals png.size() when there is none.
std::size_t physAt(const Bytes& png) {
  const std::string tag = "pHYs";
  return static_cast<std::size_t>(std::search(png.begin(), png.end(), tag.begin(), tag.end()) -
                                  png.begin());
}

TEST(PngDensity, RoundsPixelsPerMetreToDotsPerInch) {
  // 1 dpi is about 39 pixels per metre, and 39 × 0.0254 ≈ 0.99, so it only comes back as 1 through
  // rounding.
  for (const auto& [x, y] : {std::pair{300, 300}, {200, 400}, {72, 600}, {1, 1}}) {
    const JfifDensity density = readPngDensity(pngWithDensity(x, y));
    EXPECT_TRUE(density.found) << x << "x" << y;
    EXPECT_EQ(density.x, x);
    EXPECT_EQ(density.y, y);
  }
}

TEST(PngDensity, NoResolutionWithoutAMetrePhysChunkBeforeTheImageData) {
  Bytes unitless = pngWithDensity(300, 300);
  // Offset 4 past the type is the chunk data: x (4 bytes), y (4 bytes), then the unit byte at +8.
  unitless[physAt(unitless) + 4 + 8] = 0;  // aspect ratio only

  Bytes truncated = pngWithDensity(300, 300);
  // Cut off five bytes into the chunk data, partway through the y value.
  truncated.resize(physAt(truncated) + 4 + 5);

  // The same chunk moved behind the image data, where the decoder would no longer apply it.
  Bytes afterImage = pngWithDensity(300, 300);
  // The chunk starts at its 4-byte length field. Its 21 bytes are length (4), type (4), data (9)
  // and checksum (4).
  const auto chunkStart = static_cast<long>(physAt(afterImage)) - 4;
  const Bytes phys(afterImage.begin() + chunkStart, afterImage.begin() + chunkStart + 21);
  afterImage.erase(afterImage.begin() + chunkStart, afterImage.begin() + chunkStart + 21);
  // IEND is the last 12 bytes: length, type and checksum with no data.
  afterImage.insert(afterImage.end() - 12, phys.begin(), phys.end());  // before IEND

  const Bytes jpeg = *encodeJpeg(test::gradientImage(6, 4).view(), 80, 300, 300);
  Bytes lyingLength = pngWithDensity(300, 300);
  // Byte 8 is the high byte of the first chunk's big-endian length, which now claims about two
  // gigabytes.
  lyingLength[8] = 0x7F;  // the first chunk claims to run far past the end

  for (const Bytes* bytes : std::initializer_list<const Bytes*>{&unitless, &truncated, &afterImage,
                                                                &jpeg, &lyingLength}) {
    const JfifDensity density = readPngDensity(*bytes);
    EXPECT_FALSE(density.found);
    EXPECT_EQ(density.x, -1);
  }
  // A zero density counts as not found.
  EXPECT_FALSE(readPngDensity(pngWithDensity(0, 0)).found);
}

TEST(PngDensity, FileContentDecidesNotTheName) {
  test::ScratchDir dir;
  test::writeBytes(dir / "scan.jpg", pngWithDensity(400, 400));
  EXPECT_EQ(readPngDensity(dir / "scan.jpg").x, 400);
  EXPECT_FALSE(readPngDensity(dir / "missing.png").found);
  // A directory path is neither an error nor a density.
  EXPECT_FALSE(readPngDensity(dir.path()).found);
}

}  // namespace
}  // namespace omr::imaging

namespace omr::imaging {
namespace {

TEST(PngDensity, AddedDensityReplacesTheOldOneAndKeepsThePixels) {
  const RgbImage image = test::gradientImage(6, 4);
  // 0 writes no pHYs at all, and 72 writes one that must be replaced rather than duplicated.
  for (const int oldDpi : {0, 72}) {
    const Bytes original = *encodePng(image.view(), oldDpi, oldDpi);
    const Bytes stamped = withPngDensity(original, 300, 200);
    const JfifDensity density = readPngDensity(stamped);
    EXPECT_TRUE(density.found);
    EXPECT_EQ(density.x, 300);
    EXPECT_EQ(density.y, 200);
    const std::size_t first = physAt(stamped);
    // Searching past the first pHYs must reach the end of the file, which shows there is no second
    // chunk.
    EXPECT_EQ(physAt(Bytes(stamped.begin() + static_cast<std::ptrdiff_t>(first) + 4, stamped.end())),
              stamped.size() - first - 4)
        << "one pHYs chunk, from " << oldDpi;
    auto decoded = decodePng(stamped);  // a wrong checksum or chunk order fails here
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(test::maxDifference(*decoded, image), 0);
  }
  // Input that is not a PNG gives empty bytes.
  EXPECT_TRUE(withPngDensity(Bytes{'B', 'M'}, 300, 300).empty());
}

}  // namespace
}  // namespace omr::imaging
