// Printed and scanned sheets: determinism, where the registration discs land, and how dark
// each pencil style reads at the engine's thresholds.

#include <gtest/gtest.h>

#include <cmath>

#include "omr/testing/TempDir.h"
#include "omr/imaging/Decode.h"
#include "omr/sheetgen/Generator.h"

namespace omr::sheetgen {
namespace {

using omr::testing::TempDir;

// The share of the pixels in the oval's ellipse whose red component is below the threshold,
// sampled the way the engine samples an oval.
double darkShare(const imaging::RgbImage& image, const SheetDesign& d, Point centre,
                 int threshold) {
  // Half-axes of the oval. The loops cover [-hh, hh) by [-hw, hw), so the bottom and right rows at
  // +hh and +hw are never sampled.
  const int hw = d.ovalWidth / 2, hh = d.ovalHeight / 2;
  int dark = 0, sampled = 0;
  for (int v = -hh; v < hh; ++v) {
    for (int h = -hw; h < hw; ++h) {
      // Keeps only pixels inside the ellipse. At h = -hw, v = 0 the sum is exactly 1, so that
      // leftmost pixel still counts.
      if (std::pow(double(h) / hw, 2) + std::pow(double(v) / hh, 2) > 1) continue;
      ++sampled;
      // Only the red channel is compared. The blank-oval test expects pink print to stay at or
      // above every threshold from 120 to 180.
      if (image.pixel(centre.x + h, centre.y + v)[0] < threshold) ++dark;
    }
  }
  // The share is dark over sampled pixels. For example, 30 dark pixels out of 120 sampled gives
  // 0.25.
  return double(dark) / sampled;
}

// A sheet design built from just these three options, moved out of the result of designSheet.
SheetDesign design(int dpi, int questions = 50, int choices = 10) {
  SheetOptions options;
  options.dpi = dpi;
  options.questions = questions;
  options.choices = choices;
  return std::move(designSheet(options)).value();
}

TEST(Generate, TheSameSeedGivesTheSameFiles) {
  GeneratorOptions options;
  options.sheet.dpi = 200;
  options.sheet.imageAreas = true;
  options.mix = AnswerMix::Mixed;
  // Non-default scan placement values, so determinism is checked with rotation, shift and the
  // other options applied.
  options.scan = ScanOptions{0.4, 12, -7, false, true, 3.0};
  options.seed = 99;
  TempDir dir;
  // Concatenates the layout, image and expected files, so one comparison covers all three byte for
  // byte.
  const auto read = [](const WrittenFiles& f) {
    return TempDir::read(f.layout) + TempDir::read(f.image) + TempDir::read(f.expected);
  };
  // Each run writes to its own folder, so the second run cannot find or reuse the first run's
  // files.
  options.outDir = dir / "a";
  const auto first = writeSheetFiles(options);
  ASSERT_TRUE(first.ok()) << first.error().message;
  options.outDir = dir / "b";
  const auto second = writeSheetFiles(options);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(read(*first), read(*second));

  options.seed = 100;
  options.outDir = dir / "c";
  const auto third = writeSheetFiles(options);
  ASSERT_TRUE(third.ok());
  // A different seed must change the scanned image and the expected answers.
  EXPECT_NE(TempDir::read(first->image), TempDir::read(third->image));
  EXPECT_NE(TempDir::read(first->expected), TempDir::read(third->expected));
  // The layout must stay the same, because it depends on the sheet options and not on the seed.
  EXPECT_EQ(TempDir::read(first->layout), TempDir::read(third->layout));
}

TEST(Generate, EveryFormatDecodesWithTheSheetSize) {
  GeneratorOptions options;
  options.sheet.dpi = 100;
  options.sheet.questions = 10;
  options.sheet.choices = 4;
  auto sheet = generateSheet(options);
  ASSERT_TRUE(sheet.ok()) << sheet.error().message;
  for (const ImageFileFormat format :
       {ImageFileFormat::Jpeg, ImageFileFormat::Bmp, ImageFileFormat::Png, ImageFileFormat::Gif}) {
    const auto encoded = encodeScan(sheet->scan, format, 85, 100);
    ASSERT_TRUE(encoded.ok()) << fileExtension(format);
    const auto decoded = imaging::decodeImage(*encoded);
    ASSERT_TRUE(decoded.ok()) << fileExtension(format);
    EXPECT_EQ(decoded->width(), sheet->design.width);
    EXPECT_EQ(decoded->height(), sheet->design.height);
  }
}

// The centre of the dark pixels near `around`.
PointF darkCentroid(const imaging::RgbImage& image, PointF around, int reach) {
  // Darkness-weighted centroid of the square window of side 2 * reach + 1 around `around`.
  double sumX = 0, sumY = 0, count = 0;
  for (int y = int(around.y) - reach; y <= int(around.y) + reach; ++y) {
    for (int x = int(around.x) - reach; x <= int(around.x) + reach; ++x) {
      if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
      // Weight is 200 minus red, floored at 0. Red 50 weighs 150, red 150 weighs 50, and red 200
      // or more weighs nothing, so paper drops out.
      const double darkness = std::max(0, 200 - int(image.pixel(x, y)[0]));
      sumX += x * darkness;
      sumY += y * darkness;
      count += darkness;
    }
  }
  // Returns (-1, -1) when nothing in the window is dark, which then fails the nearness check.
  return count > 0 ? PointF{sumX / count, sumY / count} : PointF{-1, -1};
}

TEST(Scan, RegistrationDiscsLandWhereTheirPlacementSays) {
  const SheetDesign d = design(200, 10, 4);
  const imaging::RgbImage page = renderSheet(d, {}, RenderOptions{});
  const ScanOptions placements[] = {
      {},
      {0, 37, -52, false, false, 0},
      {0, -75, 125, false, false, 0},
      {1.0, 0, 0, false, false, 0},
      {-0.6, -20, 90, false, true, 3},
      {0, 0, 0, true, false, 0},
      {0.7, 15, -30, true, false, 2},
      {.printScale = 0.97},
      {.rotateDegrees = 0.5, .shiftX = 12, .upsideDown = true, .printScale = 1.03},
  };
  for (const ScanOptions& o : placements) {
    // The page is rendered once and scanned again for each placement.
    const imaging::RgbImage scan = scanPage(page, o, 5);
    for (const Point mark : d.registrationMarks) {
      const PointF expected =
          scannedPosition(o, d.width, d.height, PointF{double(mark.x), double(mark.y)});
      // The window is centred on the predicted position and reaches 6 pixels past the disc radius.
      // A disc that landed elsewhere would pull the centroid more than a pixel away.
      const PointF found = darkCentroid(scan, expected, d.markRadius + 6);
      EXPECT_NEAR(found.x, expected.x, 1.0)
          << o.rotateDegrees << " " << o.shiftX << "," << o.shiftY;
      EXPECT_NEAR(found.y, expected.y, 1.0)
          << o.rotateDegrees << " " << o.shiftX << "," << o.shiftY;
    }
  }
}

TEST(Scan, PlacementMovesAndTurnsPoints) {
  const ScanOptions shifted{0, 10, -20, false, false, 0};
  // Shift only: (30 + 10, 40 - 20) = (40, 20).
  const PointF p = scannedPosition(shifted, 101, 201, {30, 40});
  EXPECT_DOUBLE_EQ(p.x, 40);
  EXPECT_DOUBLE_EQ(p.y, 20);
  const PointF turned = scannedPosition(ScanOptions{0, 0, 0, true, false, 0}, 101, 201, {30, 40});
  // Upside down on a 101 by 201 page: (100 - 30, 200 - 40) = (70, 160), a half turn about the
  // centre (50, 100).
  EXPECT_DOUBLE_EQ(turned.x, 70);
  EXPECT_DOUBLE_EQ(turned.y, 160);
  // Clockwise on screen: a point right of the centre moves down.
  const PointF tilted =
      scannedPosition(ScanOptions{90, 0, 0, false, false, 0}, 101, 201, {60, 100});
  // A 90-degree turn about (50, 100): the point 10 pixels to the right of the centre ends up 10
  // pixels below it, at (50, 110).
  EXPECT_NEAR(tilted.x, 50, 1e-9);
  EXPECT_NEAR(tilted.y, 110, 1e-9);
  // A print scale draws everything towards (or away from) the page centre.
  const PointF shrunk = scannedPosition(ScanOptions{.printScale = 0.9}, 101, 201, {20, 200});
  // Scale 0.9 about (50, 100): offset (-30, +100) shrinks to (-27, +90).
  EXPECT_NEAR(shrunk.x, 50 - 0.9 * 30, 1e-9);
  EXPECT_NEAR(shrunk.y, 100 + 0.9 * 100, 1e-9);
}

// One sheet with every pencil style, printed in both inks.
class PencilDarkness : public ::testing::Test {
 protected:
  // Builds the design and both scans once for the whole suite. Question i carries a mark in choice
  // i for styles 0 to 4. Questions 5 and 7 are blank, and question 6 has full marks in choices 1
  // and 4.
  static void SetUpTestSuite() {
    s_design = new SheetDesign(design(300, 8, 6));
    s_answers = {{{{0, FillStyle::Full}}},
                 {{{1, FillStyle::Partial}}},
                 {{{2, FillStyle::Faint}}},
                 {{{3, FillStyle::Erased}}},
                 {{{4, FillStyle::Stray}}},
                 {},
                 {{{1, FillStyle::Full}, {4, FillStyle::Full}}},
                 {}};
    for (const PrintInk ink : {PrintInk::Grey, PrintInk::Pink}) {
      // One scan per ink, stored at the ink's integer value, from the same answers and scan
      // options.
      s_scans[int(ink)] = scanPage(renderSheet(*s_design, s_answers, RenderOptions{ink, 3}),
                                   ScanOptions{0, 0, 0, false, false, 2.0}, 3);
    }
  }
  // Only the design is on the heap; the scans and answers are static values.
  static void TearDownTestSuite() { delete s_design; }

  // Dark share of one oval, looked up by question and choice in the stored scan for that ink.
  static double share(PrintInk ink, int question, int choice, int threshold) {
    return darkShare(s_scans[int(ink)], *s_design,
                     s_design->ovals[std::size_t(question)][std::size_t(choice)], threshold);
  }

  static inline SheetDesign* s_design = nullptr;
  static inline std::vector<AnswerSpec> s_answers;
  static inline imaging::RgbImage s_scans[2];
};

// A pixel counts as dark when its red is below the threshold, so a lower threshold is stricter. A
// full mark must exceed 85 % even at 120; a faint one passes only at 180.
TEST_F(PencilDarkness, EachStyleReadsAsItsNameSays) {
  for (const PrintInk ink : {PrintInk::Grey, PrintInk::Pink}) {
    SCOPED_TRACE(ink == PrintInk::Grey ? "grey" : "pink");
    EXPECT_GT(share(ink, 0, 0, 120), 0.85);  // full: dark at every threshold
    EXPECT_GT(share(ink, 1, 1, 120), 0.30);  // partial: about half
    EXPECT_LT(share(ink, 1, 1, 180), 0.75);
    EXPECT_LT(share(ink, 2, 2, 140), 0.15);  // faint: only at the high thresholds
    EXPECT_GT(share(ink, 2, 2, 180), 0.60);
    EXPECT_LT(share(ink, 3, 3, 180), 0.15);  // erased: never marked
    EXPECT_LT(share(ink, 4, 4, 180), 0.10);  // stray dot: below the 10 % a mark needs
    EXPECT_GT(share(ink, 6, 1, 120), 0.85);  // double: both full
    EXPECT_GT(share(ink, 6, 4, 120), 0.85);
  }
}

TEST_F(PencilDarkness, BlankOvalsAreLightAndGreyPrintLeavesAFewDarkPixels) {
  // Thresholds 120, 140, 160 and 180.
  for (int threshold = 120; threshold <= 180; threshold += 20) {
    EXPECT_EQ(share(PrintInk::Pink, 5, 0, threshold), 0.0) << threshold;
    EXPECT_LT(share(PrintInk::Grey, 5, 0, threshold), 0.10) << threshold;
  }
  // Grey print must leave some dark pixels at 160, so the grey bound above is not met trivially.
  EXPECT_GT(share(PrintInk::Grey, 5, 0, 160), 0.0);
  // The blank neighbours of a full mark stay blank.
  EXPECT_LT(share(PrintInk::Grey, 0, 1, 180), 0.10);
  // The strictest reading of the full mark must beat the loosest reading of its blank neighbour
  // eightfold.
  EXPECT_GT(share(PrintInk::Grey, 0, 0, 120), 8 * share(PrintInk::Grey, 0, 1, 180));
}

}  // namespace
}  // namespace omr::sheetgen
