/*
 * Tests TIFF decoding by having libtiff itself write fixture files, then reading them back through
 * decodeImage, decodeTiffPage, countTiffPages, readTiffDensity and readScanDensity. A PageSpec
 * describes one page together with a sample function. writeTiff sets each page's tags with
 * setPageTags, fills the page as strips or tiles through packRow, ends its directory and returns
 * the file's bytes, reusing one file name in the given ScratchDir. Most pages carry the isDarkAt
 * pattern, which expectPattern demands back as exact black and white. The cases cover bit depths,
 * compressions, photometrics, orientations, several pages, resolution units, byte order, truncated
 * data and an oversized header.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include <functional>
#include <string>
#include <vector>

#include "TestImages.h"
#include "omr/imaging/Decode.h"
#include "omr/imaging/Encode.h"
#include "omr/imaging/ScanDensity.h"
#include "omr/imaging/Tiff.h"

namespace omr::imaging {
namespace {

using test::Bytes;
using test::Rgb;

// One page as libtiff is asked to write it. The sample at (x, y) of channel c comes from
// `sample`, already scaled to the bit depth.
struct PageSpec {
  int width = 16;
  int height = 12;
  int bitsPerSample = 8;
  int samplesPerPixel = 1;
  int photometric = PHOTOMETRIC_MINISBLACK;
  int compression = COMPRESSION_NONE;
  int orientation = ORIENTATION_TOPLEFT;
  bool tiled = false;
  // resolutionY and resolutionUnit are written only when this is above 0.
  float resolutionX = 0;  // 0: no resolution tags
  float resolutionY = 0;
  int resolutionUnit = RESUNIT_INCH;
  // Must be set before the page is written; packRow calls it for every sample.
  std::function<unsigned(int x, int y, int c)> sample;
};

void packRow(const PageSpec& p, int y, std::vector<std::uint8_t>& row) {
  // The row is zeroed first because 1-bit samples are ORed in, and because bits past the last
  // pixel must stay clear.
  std::fill(row.begin(), row.end(), 0);
  for (int x = 0; x < p.width; ++x) {
    for (int c = 0; c < p.samplesPerPixel; ++c) {
      const unsigned value = p.sample(x, y, c);
      const int index = x * p.samplesPerPixel + c;
      if (p.bitsPerSample == 1) {
        // Bits are packed most significant first. With width 13, sample index 12 lands in byte 1
        // under mask 0x80 >> 4 = 0x08.
        if (value != 0) row[index / 8] |= static_cast<std::uint8_t>(0x80 >> (index % 8));
      } else if (p.bitsPerSample == 8) {
        row[index] = static_cast<std::uint8_t>(value);
      } else {
        // Any depth other than 1 or 8 is written as a 16-bit sample in native byte order, which
        // libtiff expects for scanlines.
        reinterpret_cast<std::uint16_t*>(row.data())[index] = static_cast<std::uint16_t>(value);
      }
    }
  }
}

void setPageTags(TIFF* tiff, const PageSpec& p, int pageIndex, int pageCount) {
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, p.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, p.height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, p.bitsPerSample);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, p.samplesPerPixel);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, p.photometric);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, p.compression);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, p.orientation);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  if (p.resolutionX > 0) {
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, p.resolutionX);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, p.resolutionY);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, p.resolutionUnit);
  }
  // Subfile type and page number are written only for files with more than one page.
  if (pageCount > 1) {
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff, TIFFTAG_PAGENUMBER, pageIndex, pageCount);
  }
  if (p.photometric == PHOTOMETRIC_PALETTE) {
    // Entry i is red i, green 255 - i, blue 7 (16-bit colour map values).
    static std::vector<std::uint16_t> red(256), green(256), blue(256);
    for (int i = 0; i < 256; ++i) {
      // Multiplying by 257 stretches 8-bit values over the 16-bit range; for example, 255 * 257 =
      // 65535.
      red[i] = static_cast<std::uint16_t>(i * 257);
      green[i] = static_cast<std::uint16_t>((255 - i) * 257);
      blue[i] = 7 * 257;
    }
    TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
  }
}

void writeStrips(TIFF* tiff, const PageSpec& p) {
  // Five rows per strip gives the default 12-row page three strips of 5, 5 and 2 rows, so more
  // than one strip is read.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 5);
  // The scanline size is taken after setPageTags has fixed width, depth and samples. ASSERT_EQ
  // inside this void helper returns only from the helper.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
  for (int y = 0; y < p.height; ++y) {
    packRow(p, y, row);
    ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), y, 0), 1);
  }
}

void writeTiles(TIFF* tiff, const PageSpec& p) {
  constexpr int kTile = 16;
  TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTile);
  TIFFSetField(tiff, TIFFTAG_TILELENGTH, kTile);
  // Whole bytes per pixel, so tiled pages need at least 8 bits per sample.
  const int bytesPerPixel = p.samplesPerPixel * p.bitsPerSample / 8;
  std::vector<std::uint8_t> tile(static_cast<std::size_t>(TIFFTileSize(tiff)));
  std::vector<std::uint8_t> row(static_cast<std::size_t>(p.width * bytesPerPixel));
  for (int ty = 0; ty < p.height; ty += kTile) {
    for (int tx = 0; tx < p.width; tx += kTile) {
      std::fill(tile.begin(), tile.end(), 0);
      for (int y = ty; y < std::min(ty + kTile, p.height); ++y) {
        packRow(p, y, row);
        // Edge tiles copy only the columns inside the page. At width 40, the tiles start at 0, 16
        // and 32, and the last one takes 8 columns while the rest stays zero.
        const int columns = std::min(kTile, p.width - tx);
        std::copy_n(row.begin() + tx * bytesPerPixel, columns * bytesPerPixel,
                    tile.begin() + (y - ty) * kTile * bytesPerPixel);
      }
      ASSERT_GE(TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0), 0);
    }
  }
}

Bytes writeTiff(const test::ScratchDir& dir, const std::vector<PageSpec>& pages, const char* mode = "w") {
  const auto path = dir / "fixture.tif";
  // Mode "w" writes in the machine's byte order and "wb" forces big-endian. Every call overwrites
  // the same fixture.tif.
  TIFF* tiff = TIFFOpen(path.c_str(), mode);
  EXPECT_NE(tiff, nullptr);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    setPageTags(tiff, pages[i], static_cast<int>(i), static_cast<int>(pages.size()));
    if (pages[i].tiled) {
      writeTiles(tiff, pages[i]);
    } else {
      writeStrips(tiff, pages[i]);
    }
    // Closes the current page's directory so that the next page starts a new one.
    TIFFWriteDirectory(tiff);
  }
  TIFFClose(tiff);
  return test::readBytes(path);
}

// A pattern no flip or turn leaves unchanged: dark where x < 3 or (y < 2 and x < 10).
bool isDarkAt(int x, int y) { return x < 3 || (y < 2 && x < 10); }

PageSpec bilevelPage(int compression, int photometric) {
  PageSpec p;
  // 13 one-bit pixels need 2 bytes per row, leaving 3 padding bits.
  p.width = 13;  // rows that end inside a byte
  p.bitsPerSample = 1;
  p.photometric = photometric;
  p.compression = compression;
  // A set bit is black under min-is-white and white under min-is-black.
  const bool setMeansBlack = photometric == PHOTOMETRIC_MINISWHITE;
  // Under min-is-white a dark pixel is stored as 1, and under min-is-black as 0, so both decode to
  // the same pattern.
  p.sample = [setMeansBlack](int x, int y, int) { return isDarkAt(x, y) == setMeansBlack ? 1u : 0u; };
  return p;
}

void expectPattern(const RgbImage& image, const std::string& label) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Bilevel pages must decode to pure black and white, with no grey in between.
      const Rgb expected = isDarkAt(x, y) ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
      ASSERT_EQ(test::pixelAt(image, x, y), expected) << label << " at " << x << "," << y;
    }
  }
}

TEST(TiffDecoder, ReadsBilevelPagesOfEveryCompressionAndPhotometric) {
  const test::ScratchDir dir;
  // Five compressions times two photometrics give ten files, each decoded from its bytes.
  for (const int compression : {COMPRESSION_NONE, COMPRESSION_CCITTFAX3, COMPRESSION_CCITTFAX4, COMPRESSION_PACKBITS,
                                COMPRESSION_LZW}) {
    for (const int photometric : {PHOTOMETRIC_MINISWHITE, PHOTOMETRIC_MINISBLACK}) {
      const Bytes tiff = writeTiff(dir, {bilevelPage(compression, photometric)});
      auto image = decodeImage(tiff);
      const std::string label = "compression " + std::to_string(compression) + " photometric " +
                                std::to_string(photometric);
      ASSERT_TRUE(image) << label << ": " << image.error().message;
      EXPECT_EQ(image->width(), 13);
      EXPECT_EQ(image->height(), 12);
      expectPattern(*image, label);
    }
  }
}

TEST(TiffDecoder, ReadsGreyPaletteAndColourSamplesAtEightAndSixteenBits) {
  struct Case {
    std::string name;
    PageSpec spec;
    std::function<Rgb(int x, int y)> expected;
  };
  // Values stay within 8 bits on the 16 x 12 page, reaching at most 15 * 10 + 11 = 161.
  const auto grey8 = [](int x, int y) { return static_cast<unsigned>(x * 10 + y); };
  // Red reaches 39 * 6 = 234 and green 19 * 12 = 228 on the largest page, 40 x 20, so both fit a
  // byte.
  const auto colour = [](int x, int y, int c) { return static_cast<unsigned>(c == 0 ? x * 6 : c == 1 ? y * 12 : 99); };
  const auto greyRgb = [&](int x, int y) {
    const auto v = static_cast<std::uint8_t>(grey8(x, y));
    return Rgb{v, v, v};
  };
  const auto colourRgb = [&](int x, int y) {
    return Rgb{static_cast<std::uint8_t>(colour(x, y, 0)), static_cast<std::uint8_t>(colour(x, y, 1)), 99};
  };
  std::vector<Case> cases;
  PageSpec p;
  p.sample = [&](int x, int y, int) { return grey8(x, y); };
  p.compression = COMPRESSION_LZW;
  cases.push_back({"grey 8 LZW", p, greyRgb});
  // p was copied into cases above, so changing it here only affects the following cases.
  p.bitsPerSample = 16;
  p.compression = COMPRESSION_NONE;
  // 16-bit samples are the 8-bit value times 257, and the decoder must give back the same 8-bit
  // value.
  p.sample = [&](int x, int y, int) { return grey8(x, y) * 257; };
  cases.push_back({"grey 16", p, greyRgb});
  PageSpec palette;
  palette.photometric = PHOTOMETRIC_PALETTE;
  palette.sample = [&](int x, int y, int) { return grey8(x, y); };
  cases.push_back({"palette", palette, [&](int x, int y) {
                     const auto i = static_cast<std::uint8_t>(grey8(x, y));
                     // Matches the colour map that setPageTags writes, where entry i is (i, 255 -
                     // i, 7).
                     return Rgb{i, static_cast<std::uint8_t>(255 - i), 7};
                   }});
  PageSpec rgb;
  rgb.samplesPerPixel = 3;
  rgb.photometric = PHOTOMETRIC_RGB;
  rgb.compression = COMPRESSION_PACKBITS;
  rgb.sample = colour;
  cases.push_back({"rgb 8 PackBits", rgb, colourRgb});
  rgb.tiled = true;
  rgb.width = 40;  // three tiles across, the last one partly outside the page
  rgb.height = 20;
  cases.push_back({"rgb 8 tiled", rgb, colourRgb});
  rgb.tiled = false;
  rgb.bitsPerSample = 16;
  rgb.sample = [&](int x, int y, int c) { return colour(x, y, c) * 257; };
  cases.push_back({"rgb 16", rgb, colourRgb});

  const test::ScratchDir dir;
  for (const Case& c : cases) {
    auto image = decodeImage(writeTiff(dir, {c.spec}));
    ASSERT_TRUE(image) << c.name << ": " << image.error().message;
    ASSERT_EQ(image->width(), c.spec.width) << c.name;
    for (int y = 0; y < image->height(); ++y) {
      for (int x = 0; x < image->width(); ++x) {
        ASSERT_EQ(test::pixelAt(*image, x, y), c.expected(x, y)) << c.name << " at " << x << "," << y;
      }
    }
  }
}

// The stored raster of every orientation is made from the upright pattern, so decoding must
// give the upright pattern back.
TEST(TiffDecoder, TurnsEveryOrientationUpright) {
  const test::ScratchDir dir;
  constexpr int kW = 16;
  constexpr int kH = 12;
  // Runs through all eight orientation values. From LEFTTOP onward the page is stored turned, so
  // the stored width and height swap to 12 x 16.
  for (int orientation = ORIENTATION_TOPLEFT; orientation <= ORIENTATION_LEFTBOT; ++orientation) {
    PageSpec p = bilevelPage(COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE);
    const bool turned = orientation >= ORIENTATION_LEFTTOP;
    p.width = turned ? kH : kW;
    p.height = turned ? kW : kH;
    p.orientation = orientation;
    const int w = p.width;
    const int h = p.height;
    // Stored (c, r) shows upright at the place the orientation tag names.
    p.sample = [=](int c, int r, int) {
      // Maps a stored column and row to the upright position they stand for. Under TOPRIGHT,
      // stored column 0 holds upright x = 15.
      int x = c, y = r;
      switch (orientation) {
        case ORIENTATION_TOPRIGHT: x = w - 1 - c; break;
        case ORIENTATION_BOTRIGHT: x = w - 1 - c, y = h - 1 - r; break;
        case ORIENTATION_BOTLEFT: y = h - 1 - r; break;
        case ORIENTATION_LEFTTOP: x = r, y = c; break;
        case ORIENTATION_RIGHTTOP: x = h - 1 - r, y = c; break;
        case ORIENTATION_RIGHTBOT: x = h - 1 - r, y = w - 1 - c; break;
        case ORIENTATION_LEFTBOT: x = r, y = w - 1 - c; break;
        default: break;
      }
      return isDarkAt(x, y) ? 1u : 0u;
    };
    auto image = decodeImage(writeTiff(dir, {p}));
    ASSERT_TRUE(image) << orientation;
    // The decoded page must come back as 16 x 12, whatever the orientation.
    ASSERT_EQ(image->width(), kW) << "orientation " << orientation;
    ASSERT_EQ(image->height(), kH) << "orientation " << orientation;
    expectPattern(*image, "orientation " + std::to_string(orientation));
  }
}

TEST(TiffDecoder, CountsAndReadsEveryPageOfAMultiPageFile) {
  const test::ScratchDir dir;
  std::vector<PageSpec> pages;
  for (int i = 0; i < 3; ++i) {
    PageSpec p = bilevelPage(COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE);
    // Pages are 16, 24 and 32 wide at 200, 300 and 400 per inch, so the test can tell which page
    // was read.
    p.width = 16 + 8 * i;
    p.resolutionX = p.resolutionY = static_cast<float>(200 + 100 * i);
    pages.push_back(p);
  }
  const Bytes tiff = writeTiff(dir, pages);
  ASSERT_EQ(countTiffPages(tiff).value(), 3);
  for (int i = 0; i < 3; ++i) {
    auto page = decodeTiffPage(tiff, i);
    ASSERT_TRUE(page) << i << ": " << page.error().message;
    EXPECT_EQ(page->image.width(), 16 + 8 * i);
    EXPECT_EQ(page->density.x, 200 + 100 * i);
  }
  // Index 3 is past the last page and must fail.
  EXPECT_FALSE(decodeTiffPage(tiff, 3));
  EXPECT_EQ(decodeImage(tiff)->width(), 16) << "a single image is the first page";
}

TEST(TiffDecoder, ReadsTheResolutionInInchesOrCentimetres) {
  struct Case {
    float x, y;
    int unit;
    int orientation;
    JfifDensity expected;
  };
  const Case cases[] = {
      {300, 300, RESUNIT_INCH, ORIENTATION_TOPLEFT, {true, 300, 300}},
      {118.11F, 78.74F, RESUNIT_CENTIMETER, ORIENTATION_TOPLEFT, {true, 300, 200}},
      {300, 300, RESUNIT_NONE, ORIENTATION_TOPLEFT, {}},
      {200, 400, RESUNIT_INCH, ORIENTATION_RIGHTTOP, {true, 400, 200}},
  };
  const test::ScratchDir dir;
  for (const Case& c : cases) {
    PageSpec p = bilevelPage(COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE);
    p.resolutionX = c.x;
    p.resolutionY = c.y;
    p.resolutionUnit = c.unit;
    p.orientation = c.orientation;
    const JfifDensity density = readTiffDensity(writeTiff(dir, {p}));
    EXPECT_EQ(density.found, c.expected.found) << c.x << " unit " << c.unit;
    EXPECT_EQ(density.x, c.expected.x) << c.x << " unit " << c.unit;
    EXPECT_EQ(density.y, c.expected.y) << c.x << " unit " << c.unit;
  }
  // A page with no resolution tags reports nothing found.
  EXPECT_FALSE(readTiffDensity(writeTiff(dir, {bilevelPage(COMPRESSION_NONE, PHOTOMETRIC_MINISWHITE)})).found);
}

TEST(TiffDecoder, ScanDensityTakesTiffAndPngResolutionsButNotBmpOrGif) {
  const test::ScratchDir dir;
  PageSpec p = bilevelPage(COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE);
  p.resolutionX = p.resolutionY = 300;
  const Bytes tiff = writeTiff(dir, {p});
  // The content decides: a TIFF named .jpg has its TIFF resolution, not a JFIF one.
  for (const char* name : {"page.tif", "page.jpg", "page"}) {
    // The same TIFF bytes are written under three names, so only the content can decide the
    // format.
    test::writeBytes(dir / name, tiff);
    const JfifDensity density = readScanDensity(dir / name);
    EXPECT_TRUE(density.found) << name;
    EXPECT_EQ(density.x, 300) << name;
  }
  const RgbImage image = test::greyImage(8, 8);
  ASSERT_TRUE(writePng(dir / "page.png", image.view(), 300, 300));
  EXPECT_EQ(readScanDensity(dir / "page.png").y, 300);
  // The BMP is written with a density, yet readScanDensity must report nothing found.
  ASSERT_TRUE(writeBmp(dir / "page.bmp", image.view(), 11811, 11811));
  EXPECT_FALSE(readScanDensity(dir / "page.bmp").found);
  ASSERT_TRUE(writeJpeg(dir / "page.jpeg", image.view(), 90, 300, 200));
  EXPECT_EQ(readScanDensity(dir / "page.jpeg").y, 200);
}

TEST(TiffDecoder, BigEndianFilesAreRecognisedByTheirContent) {
  const test::ScratchDir dir;
  // "wb" makes libtiff write big-endian, which starts with "MM".
  const Bytes tiff = writeTiff(dir, {bilevelPage(COMPRESSION_PACKBITS, PHOTOMETRIC_MINISWHITE)}, "wb");
  ASSERT_EQ(tiff[0], 'M');
  EXPECT_EQ(detectImageFormat(tiff), ImageFormat::Tiff);
  auto image = decodeImage(tiff);
  ASSERT_TRUE(image);
  expectPattern(*image, "big-endian");
}

TEST(TiffDecoder, DamagedDataIsAnErrorAndNothingIsPrinted) {
  const test::ScratchDir dir;
  PageSpec big = bilevelPage(COMPRESSION_NONE, PHOTOMETRIC_MINISWHITE);
  // 200 one-bit pixels make 25 bytes per row, so 300 rows give 7500 bytes of pixel data.
  big.width = 200;
  big.height = 300;
  big.sample = [](int x, int y, int) { return static_cast<unsigned>((x + y) % 2); };
  const Bytes whole = writeTiff(dir, {big});
  // Everything the decoder sends to stderr is captured, and it must stay empty.
  testing::internal::CaptureStderr();
  // Cut inside the pixel data, and cut inside the header.
  for (const std::size_t keep : {whole.size() / 2, std::size_t{6}}) {
    const Bytes truncated(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
    EXPECT_FALSE(decodeImage(truncated)) << keep;
    // At least one of counting the pages or decoding page 0 has to fail.
    EXPECT_FALSE(countTiffPages(truncated) && decodeTiffPage(truncated, 0)) << keep;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A header claiming 20000 x 20000 pixels of uncompressed RGB in a file of a few hundred bytes
// must be refused before anything that size is allocated.
TEST(TiffDecoder, RefusesABombHeaderBeforeAllocating) {
  const test::ScratchDir dir;
  const auto path = dir / "bomb.tif";
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 20000);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 20000);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  // A single strip is declared to hold all 20000 rows, about 1.2 GB of RGB, while only one row of
  // 20000 * 3 = 60000 bytes is written.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 20000);
  std::vector<std::uint8_t> row(60000, 0);
  TIFFWriteScanline(tiff, row.data(), 0, 0);  // one row only: the rest of the strip is missing
  TIFFClose(tiff);
  const Bytes bytes = test::readBytes(path);
  auto image = decodeImage(bytes);
  ASSERT_FALSE(image);
  // The refusal has to name the size in its message, not just fail.
  EXPECT_NE(image.error().message.find("too large"), std::string::npos) << image.error().message;
}

}  // namespace
}  // namespace omr::imaging
