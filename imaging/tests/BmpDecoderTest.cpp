/*
 * Tests decodeBmp on bitmap files built byte by byte from a BmpSpec: build() emits the 14-byte
 * file header, a 12-byte core header or an info header, the palette and then the pixel bytes. The
 * parameterized BmpVariants cover bit depths, palettes, bit-field masks, header sizes and RLE, and
 * compare every decoded pixel against top-first expected rows. The remaining tests round-trip
 * writeBmp, accept a file missing the last row's padding, and check that malformed or oversized
 * files are refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "TestImages.h"
#include "omr/imaging/Decode.h"
#include "omr/imaging/Encode.h"

namespace omr::imaging {
namespace {

using test::Bytes;
using test::Rgb;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

// Everything a bitmap file is made of, assembled in file order by build().
struct BmpSpec {
  // 12 selects the core header; at 52 or more, masks are written inside the header. The cases use
  // 40, 108 and 124.
  std::uint32_t headerBytes = 40;
  int width = 0;
  int height = 0;  // negative: top-down
  int bitCount = 24;
  // The helpers here set 1 for RLE8, 2 for RLE4 and 3 for bit fields.
  std::uint32_t compression = 0;
  // No helper here changes this from 0.
  std::uint32_t colorsUsed = 0;
  std::vector<Rgb> palette;
  std::vector<std::uint32_t> masks;  // inside a V2+ header, else after a 40-byte one
  Bytes pixels;                      // stored rows (already padded) or run-length data
};

// Little-endian, low byte first: putLe(out, 0x1234, 2) appends 0x34, 0x12. Higher bytes are
// dropped, which the 16-bit core-header fields rely on.
void putLe(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Writes the 40 bytes of fields, then the masks. Headers of 52 or more bytes, or those without
// masks, are zero-filled or cut to headerBytes, so 124 with three masks becomes 52 bytes of data
// plus zeros. A 40-byte header with masks stays at 52 bytes, which puts the masks right after it.
// A headerBytes of 20 cuts the header to 20 bytes.
Bytes infoHeader(const BmpSpec& spec) {
  Bytes header;
  putLe(header, spec.headerBytes, 4);
  putLe(header, static_cast<std::uint32_t>(spec.width), 4);
  putLe(header, static_cast<std::uint32_t>(spec.height), 4);
  putLe(header, 1, 2);
  putLe(header, static_cast<std::uint32_t>(spec.bitCount), 2);
  putLe(header, spec.compression, 4);
  putLe(header, 0, 4);  // image size: may be 0 for uncompressed data
  // Horizontal and vertical resolution, both 2835 pixels per metre.
  putLe(header, 2835, 4);
  putLe(header, 2835, 4);
  putLe(header, spec.colorsUsed, 4);
  putLe(header, 0, 4);
  const bool masksInside = spec.headerBytes >= 52;
  for (std::uint32_t mask : spec.masks) putLe(header, mask, 4);
  header.resize(masksInside || spec.masks.empty() ? spec.headerBytes : header.size(), 0);
  return header;
}

// Width and height take only 16 bits here, so a negative height keeps only its low two bytes.
Bytes coreHeader(const BmpSpec& spec) {
  Bytes header;
  putLe(header, 12, 4);
  putLe(header, static_cast<std::uint32_t>(spec.width), 2);
  putLe(header, static_cast<std::uint32_t>(spec.height), 2);
  putLe(header, 1, 2);
  putLe(header, static_cast<std::uint32_t>(spec.bitCount), 2);
  return header;
}

Bytes build(const BmpSpec& spec) {
  // Palette entries go out as blue, green, red, with a fourth zero byte only after an info header.
  const bool core = spec.headerBytes == 12;
  Bytes body = core ? coreHeader(spec) : infoHeader(spec);
  for (const Rgb& c : spec.palette) {
    body.insert(body.end(), {c[2], c[1], c[0]});
    if (!core) body.push_back(0);
  }
  Bytes file{'B', 'M'};
  // Pixels begin after the file header, the header and the palette: a 40-byte header with a
  // two-colour palette gives 14 + 40 + 8 = 62.
  const auto pixelOffset = static_cast<std::uint32_t>(14 + body.size());
  putLe(file, static_cast<std::uint32_t>(pixelOffset + spec.pixels.size()), 4);
  putLe(file, 0, 4);
  putLe(file, pixelOffset, 4);
  file.insert(file.end(), body.begin(), body.end());
  file.insert(file.end(), spec.pixels.begin(), spec.pixels.end());
  return file;
}

// Pads each stored row to a multiple of four bytes.
Bytes rows(std::initializer_list<Bytes> stored) {
  // Each row is padded on its own: a 3-byte row ends at 4 and a 6-byte row at 8.
  Bytes out;
  for (const Bytes& row : stored) {
    out.insert(out.end(), row.begin(), row.end());
    out.resize((out.size() + 3) / 4 * 4, 0);
  }
  return out;
}

struct BmpCase {
  const char* name;
  BmpSpec spec;
  std::vector<std::vector<Rgb>> expected;  // display rows, top first
};

class BmpVariants : public ::testing::TestWithParam<BmpCase> {};

// The height and width come from the expected rows, and the pixels are compared one by one so a
// failure reports its coordinates.
TEST_P(BmpVariants, DecodeToTopDownRgb) {
  const BmpCase& c = GetParam();
  auto decoded = decodeBmp(build(c.spec));
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  ASSERT_EQ(decoded->height(), static_cast<int>(c.expected.size()));
  ASSERT_EQ(decoded->width(), static_cast<int>(c.expected[0].size()));
  for (int y = 0; y < decoded->height(); ++y)
    for (int x = 0; x < decoded->width(); ++x)
      EXPECT_EQ(test::pixelAt(*decoded, x, y), c.expected[y][x]) << "at " << x << "," << y;
}

// The other fields keep their defaults: a 40-byte header, no compression, no palette and no masks.
BmpSpec spec(int width, int height, int bitCount, Bytes pixels) {
  BmpSpec s;
  s.width = width;
  s.height = height;
  s.bitCount = bitCount;
  s.pixels = std::move(pixels);
  return s;
}

BmpSpec withPalette(BmpSpec s, std::vector<Rgb> palette, std::uint32_t headerBytes = 40) {
  s.palette = std::move(palette);
  s.headerBytes = headerBytes;
  return s;
}

BmpSpec withMasks(BmpSpec s, std::vector<std::uint32_t> masks, std::uint32_t headerBytes = 40) {
  // Compression 3 marks bit-field data.
  s.compression = 3;
  s.masks = std::move(masks);
  s.headerBytes = headerBytes;
  return s;
}

// Keeps the 40-byte header; RLE cases supply the data raw, without rows() padding.
BmpSpec withRle(BmpSpec s, std::uint32_t compression, std::vector<Rgb> palette) {
  s.compression = compression;
  s.palette = std::move(palette);
  return s;
}

// Two stored rows, bottom first: the decoded image shows them the other way round.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BmpVariants,
    ::testing::Values(
        BmpCase{"Bits1",
                withPalette(spec(10, 2, 1, rows({{0b10000000, 0b01000000}, {0x7F, 0xFF}})),
                            {kBlack, kWhite}),
                {{kBlack, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite},
                 {kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite}}},
        BmpCase{
            "Bits4",
            withPalette(spec(3, 2, 4, rows({{0x01, 0x20}, {0x22, 0x10}})), {kRed, kGreen, kBlue}),
            {{kBlue, kBlue, kGreen}, {kRed, kGreen, kBlue}}},
        BmpCase{"Bits8",
                withPalette(spec(2, 2, 8, rows({{2, 0}, {1, 1}})), {kRed, kGreen, kBlue}),
                {{kGreen, kGreen}, {kBlue, kRed}}},
        BmpCase{"ShortPaletteReadsBlack",
                withPalette(spec(2, 1, 8, rows({{1, 200}})), {kRed, kWhite}),
                {{kWhite, kBlack}}},
        BmpCase{"CoreHeader",
                withPalette(spec(2, 1, 8, rows({{1, 0}})), {kRed, kBlue}, 12),
                {{kBlue, kRed}}},
        BmpCase{
            "Bits16Default555", spec(2, 1, 16, rows({{0x00, 0x7C, 0x1F, 0x00}})), {{kRed, kBlue}}},
        BmpCase{
            "Bits16BitFields565",
            withMasks(spec(2, 1, 16, rows({{0xE0, 0x07, 0x10, 0x84}})), {0xF800, 0x07E0, 0x001F}),
            {{kGreen, {131, 129, 131}}}},
        BmpCase{"Bits24",
                spec(2, 2, 24, rows({{0, 0, 255, 0, 255, 0}, {255, 0, 0, 1, 2, 3}})),
                {{kBlue, {3, 2, 1}}, {kRed, kGreen}}},
        BmpCase{"Bits24TopDown",
                spec(2, -2, 24, rows({{0, 0, 255, 0, 255, 0}, {255, 0, 0, 1, 2, 3}})),
                {{kRed, kGreen}, {kBlue, {3, 2, 1}}}},
        BmpCase{"Bits32Default", spec(1, 1, 32, {30, 20, 10, 0x80}), {{{10, 20, 30}}}},
        BmpCase{"Bits32BitFieldsInV5Header",
                withMasks(spec(1, 1, 32, {0x11, 0x22, 0x33, 0x44}),
                          {0x0000FF00, 0x00FF0000, 0xFF000000}, 124),
                {{{0x22, 0x33, 0x44}}}},
        BmpCase{"Bits32BitFieldsV4",
                withMasks(spec(1, 1, 32, {0x11, 0x22, 0x33, 0x44}), {0xFF, 0xFF00, 0xFF0000}, 108),
                {{{0x11, 0x22, 0x33}}}},
        // Bottom row: run of 3 x index 1, end of line. Top row: literal 0,2,0 (padded to a
        // word), delta one to the right, run of 1 x index 1, end of bitmap. Pixels the data
        // skips keep palette entry 0.
        BmpCase{"Rle8",
                withRle(spec(5, 2, 8, {3, 1, 0, 0, 0, 3, 0, 2, 0, 0, 0, 2, 1, 0, 1, 1, 0, 1}), 1,
                        {kWhite, kBlack, kRed}),
                {{kWhite, kRed, kWhite, kWhite, kBlack}, {kBlack, kBlack, kBlack, kWhite, kWhite}}},
        // Run of 3 alternating 1,2 on the bottom row; literal 2,1,0 on the top row.
        BmpCase{"Rle4",
                withRle(spec(3, 2, 4, {3, 0x12, 0, 0, 0, 3, 0x21, 0x00, 0, 1}), 2,
                        {kWhite, kBlack, kRed}),
                {{kRed, kBlack, kWhite}, {kBlack, kRed, kBlack}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A 7-pixel row is 21 bytes, padded to 24; five rows give 120 bytes after the 54 header bytes.
// Offset 28 is the bit count (14 + 14), and offset 38 holds the low bytes of horizontal
// resolution: 300 / 0.0254 is about 11811.
TEST(BmpCodec, WriterRoundTripsExactly) {
  test::ScratchDir dir;
  const RgbImage original = test::gradientImage(7, 5);  // rows need padding
  ASSERT_TRUE(writeBmp(dir / "page.bmp", original.view(), 300, 300).ok());
  const Bytes file = test::readBytes(dir / "page.bmp");
  EXPECT_EQ(file.size(), 14u + 40u + 24u * 5u);
  EXPECT_EQ(file[28], 24);                     // bits per pixel
  EXPECT_EQ(file[38] | file[39] << 8, 11811);  // 300 dpi in pixels per metre
  auto decoded = decodeBmp(file);
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  EXPECT_EQ(test::maxDifference(*decoded, original), 0);
}

// Each 3-byte row is padded to 4, so dropping one byte removes only the last row's padding.
// Dropping two more cuts into its pixels, which must be refused.
TEST(BmpCodec, AcceptsAMissingPadOnTheLastRow) {
  Bytes file = build(spec(1, 2, 24, rows({{1, 2, 3}, {4, 5, 6}})));
  file.pop_back();
  EXPECT_TRUE(decodeBmp(file).ok());
  file.pop_back();
  file.pop_back();
  EXPECT_FALSE(decodeBmp(file).ok());
}

// Bytes 10 to 13 of the file header hold the pixel offset.
Bytes withPixelOffset(Bytes file, std::uint32_t offset) {
  for (int i = 0; i < 4; ++i) file[10 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
  return file;
}

// The good file is 14 + 40 + two 8-byte rows = 70 bytes, and each case changes one thing about it.
TEST(BmpCodec, RefusesMalformedFiles) {
  const Bytes good = build(spec(2, 2, 24, rows({{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}})));
  struct Bad {
    const char* what;
    Bytes file;
  };
  // Some cases pass a structural check and fail only on a limit: a 20001-wide 1-bit row needs
  // (20001 + 31) / 32 * 4 = 2504 bytes, which are supplied. INT32_MIN has no positive int32
  // counterpart. Among the RLE cases, {4,0,0,0} is a run followed by end-of-line but never
  // end-of-bitmap, and {0,4,1,2} announces four literal bytes but holds two.
  const std::vector<Bad> cases{
      {"file header only", Bytes(good.begin(), good.begin() + 14)},
      {"info header cut", Bytes(good.begin(), good.begin() + 30)},
      {"pixel data cut", Bytes(good.begin(), good.end() - 8)},
      {"pixel offset past the end", withPixelOffset(good, 4000)},
      {"pixel offset inside the header", withPixelOffset(good, 20)},
      {"header size 20",
       [] {
         // A 20-byte header is shorter than any header size that build() writes elsewhere.
         BmpSpec s = spec(1, 1, 24, rows({{0, 0, 0}}));
         s.headerBytes = 20;
         return build(s);
       }()},
      {"3 bits per pixel", build(spec(1, 1, 3, rows({{0}})))},
      {"RLE8 at 24 bits",
       [] {
         // {0, 1} is an RLE end-of-bitmap code.
         BmpSpec s = spec(1, 1, 24, {0, 1});
         s.compression = 1;
         return build(s);
       }()},
      {"top-down RLE", build(withRle(spec(1, -1, 8, {1, 0, 0, 1}), 1, {kWhite}))},
      {"RLE without an end", build(withRle(spec(4, 4, 8, {4, 0, 0, 0}), 1, {kWhite}))},
      {"RLE literal cut", build(withRle(spec(4, 1, 8, {0, 4, 1, 2}), 1, {kWhite}))},
      {"bit fields at 24 bits",
       build(withMasks(spec(1, 1, 24, rows({{0, 0, 0}})), {0xFF, 0xFF00, 0xFF0000}))},
      {"zero width", build(spec(0, 1, 24, rows({{0, 0, 0}})))},
      {"huge size in a tiny file", build(spec(20000, 20000, 24, {0, 0, 0, 0}))},
      {"huge RLE", build(withRle(spec(20000, 20000, 8, {0, 1}), 1, {kWhite}))},
      {"over the dimension limit", build(spec(20001, 1, 1, Bytes(2504, 0)))},
      {"negative height at the limit", build(spec(1, INT32_MIN, 24, {0, 0, 0, 0}))},
  };
  for (const Bad& bad : cases) EXPECT_FALSE(decodeBmp(bad.file).ok()) << bad.what;
}

// Run-length data may claim 16384 pixels a byte; 7 KB of it must still not make a bitmap of
// more than 100 million pixels.
TEST(BmpCodec, RefusesMoreThanAHundredMillionPixels) {
  // 10000 × 10001 = 100,010,000 pixels, just over the limit; {0, 1} ends the bitmap at once.
  Bytes file = build(withRle(spec(10000, 10001, 8, {0, 1}), 1, {kWhite}));
  // The built file is 60 bytes, so this zero-pads it to 7000.
  file.resize(7000, 0);
  auto decoded = decodeBmp(file);
  ASSERT_FALSE(decoded.ok());
  EXPECT_NE(decoded.error().message.find("million pixels"), std::string::npos) << decoded.error().message;
}

}  // namespace
}  // namespace omr::imaging
