// Pages as native-transfer bitmaps: header, colour table, bottom-up padded rows.

#include <gtest/gtest.h>

#include <cstring>

#include "Page.h"

namespace omr::twain {
namespace {

// Owns the bitmap made from a page and frees it on destruction. The palette follows the 40-byte
// header, and each colour entry takes 4 bytes.
struct Dib {
  explicit Dib(const Page& page) : handle(makeDib(page)) {}
  ~Dib() { twHandleFree(handle); }
  const TW_BITMAPINFOHEADER& header() const {
    return *static_cast<const TW_BITMAPINFOHEADER*>(twHandleLock(handle));
  }
  const TW_RGBQUAD* palette() const {
    return reinterpret_cast<const TW_RGBQUAD*>(static_cast<const std::uint8_t*>(handle) + 40);
  }
  // Rows are stored bottom-up, so fromBottom 0 is the page's last row. For a grey page the first
  // row starts at 40 + 256 * 4 = 1064 bytes.
  const std::uint8_t* row(int fromBottom, std::size_t rowBytes) const {
    return static_cast<const std::uint8_t*>(handle) + 40 + header().biClrUsed * 4 +
           rowBytes * static_cast<std::size_t>(fromBottom);
  }
  TW_HANDLE handle;
};

TEST(DibTest, ColourRowsAreBgrBottomUpAndPaddedToFourBytes) {
  // Two pixels a row (6 bytes, padded to 8): top row red, green; bottom row blue, white.
  Page page{PixelKind::Rgb, 2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, 300};
  const Dib dib(page);
  ASSERT_NE(dib.handle, nullptr);
  EXPECT_EQ(dib.header().biSize, 40u);
  EXPECT_EQ(dib.header().biBitCount, 24);
  EXPECT_EQ(dib.header().biHeight, 2);
  EXPECT_EQ(dib.header().biClrUsed, 0u);
  EXPECT_EQ(dib.header().biSizeImage, 16u);
  // 300 dpi / 0.0254 m per inch = 11811.02, stored as 11811 pixels per metre.
  EXPECT_EQ(dib.header().biXPelsPerMeter, 11811);
  // Pixels are stored blue, green, red: the bottom-left blue 0,0,255 becomes 255,0,0.
  const std::uint8_t bottom[] = {255, 0, 0, 255, 255, 255};
  const std::uint8_t top[] = {0, 0, 255, 0, 255, 0};
  EXPECT_EQ(std::memcmp(dib.row(0, 8), bottom, 6), 0);
  EXPECT_EQ(std::memcmp(dib.row(1, 8), top, 6), 0);
}

// Index i of the 256-entry palette is grey level i, so pixel values pass through unchanged. A page
// dpi of 0 gives 0 pixels per metre.
TEST(DibTest, GreyPagesCarryAGreyRamp) {
  Page page{PixelKind::Gray, 3, 1, {0, 128, 255}, 0};
  const Dib dib(page);
  EXPECT_EQ(dib.header().biBitCount, 8);
  EXPECT_EQ(dib.header().biClrUsed, 256u);
  EXPECT_EQ(dib.header().biXPelsPerMeter, 0);
  EXPECT_EQ(dib.palette()[128].rgbRed, 128);
  EXPECT_EQ(dib.palette()[128].rgbBlue, 128);
  EXPECT_EQ(dib.row(0, 4)[1], 128);
}

TEST(DibTest, LineArtIsInvertedBecauseIndexOneIsWhite) {
  // SANE line art: bit set = black. 10 pixels: black, then nine white.
  Page page{PixelKind::BlackWhite, 10, 1, {0x80, 0x00}, 200};
  const Dib dib(page);
  EXPECT_EQ(dib.header().biBitCount, 1);
  EXPECT_EQ(dib.header().biClrUsed, 2u);
  EXPECT_EQ(dib.palette()[0].rgbRed, 0);
  EXPECT_EQ(dib.palette()[1].rgbRed, 255);
  // The set bit of 0x80 becomes the cleared bit of 0x7F: pixel one is black (index 0), pixels two
  // to eight white.
  EXPECT_EQ(dib.row(0, 4)[0], 0x7F);
  // Pixels nine and ten are the top two bits of the second byte; the remaining bits are padding
  // and are not checked.
  EXPECT_EQ(dib.row(0, 4)[1] & 0xC0, 0xC0);
}

// Three bytes cannot fill a 4 x 4 colour page, and an empty page has no pixels; both give a null
// handle.
TEST(DibTest, APageWithoutItsPixelsMakesNoBitmap) {
  EXPECT_EQ(makeDib(Page{PixelKind::Rgb, 4, 4, {1, 2, 3}, 0}), nullptr);
  EXPECT_EQ(makeDib(Page{}), nullptr);
}

}  // namespace
}  // namespace omr::twain
