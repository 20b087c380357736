// Whole readings of generated sheets: upright, turned, shifted beyond the normal search window,
// at several resolutions and file formats, with the pencil styles students leave; prints of
// another size, read through the three registration marks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CutOut.h"
#include "EngineState.h"
#include "Geometry.h"
#include "Options.h"
#include "Run.h"
#include "omr/testing/TempDir.h"
#include "omr/imaging/Decode.h"
#include "omr/sheetgen/Generator.h"

namespace omr::engine {
namespace {

struct ReadingCase {
  const char* name;
  int dpi;
  sheetgen::ImageFileFormat format;
  sheetgen::ScanOptions scan;
  int expectedRotated;
};

const ReadingCase kCases[] = {
    {"upright 300 dpi", 300, sheetgen::ImageFileFormat::Jpeg, {}, 0},
    {"upside down", 300, sheetgen::ImageFileFormat::Jpeg, {.upsideDown = true}, 1},
    {"shifted beyond the normal window", 300, sheetgen::ImageFileFormat::Jpeg, {.shiftX = 62, .shiftY = -70}, 0},
    {"shifted and upside down", 300, sheetgen::ImageFileFormat::Jpeg,
     {.shiftX = -60, .shiftY = 80, .upsideDown = true}, 1},
    {"tilted, blurred and noisy at 200 dpi", 200, sheetgen::ImageFileFormat::Jpeg,
     {.rotateDegrees = 0.4, .blur = true, .noise = 4}, 0},
    {"400 dpi", 400, sheetgen::ImageFileFormat::Jpeg, {.rotateDegrees = -0.3, .noise = 2}, 0},
    {"BMP without a resolution", 300, sheetgen::ImageFileFormat::Bmp, {.shiftX = 10}, 0},
    {"PNG", 200, sheetgen::ImageFileFormat::Png, {}, 0},
};

TEST(SheetReading, ReadsGeneratedSheetsAsWritten) {
  const omr::testing::TempDir dir;
  for (const ReadingCase& c : kCases) {
    sheetgen::GeneratorOptions options;
    options.sheet.questions = 30;
    options.sheet.choices = 6;
    options.sheet.dpi = c.dpi;
    options.scan = c.scan;
    options.format = c.format;
    options.sheet.multiAnswer = {5};
    options.seed = 99;
    // Hand-written answers over the clean mix: a partial and a faint mark, a double mark and a
    // blank question.
    options.answers = {"1=2:partial", "2=5:faint", "3=1,4", "4="};
    options.outDir = dir.path();
    options.name = std::to_string(&c - kCases);
    auto files = sheetgen::writeSheetFiles(options);
    ASSERT_TRUE(files) << c.name << ": " << files.error().message;
    const auto generated = sheetgen::generateSheet(options);
    ASSERT_TRUE(generated);

    EngineState state;
    loadLayoutInto(state, files->layout.string());
    int rotated = -1;
    ASSERT_EQ(runSheet(state, files->image.string(), rotated), 0) << c.name;
    EXPECT_EQ(rotated, c.expectedRotated) << c.name;
    // The double mark: the engine names one of the two and counts both as marked; judging it
    // a double answer is the reader's part.
    const int doubleAnswer = state.results.answers[2];
    EXPECT_TRUE(doubleAnswer == 1 || doubleAnswer == 4) << c.name << ": " << doubleAnswer;
    EXPECT_EQ(state.results.markedCounts[2], 2) << c.name;
    // The multi-answer question: no answer, and one dark count per choice, the marked ones large.
    const auto& strokes = generated->answers[5].strokes;
    ASSERT_EQ(state.results.multiDarkCounts.size(), 1u);
    const std::string& counts = state.results.multiDarkCounts[0];
    EXPECT_EQ(std::count(counts.begin(), counts.end(), ','), options.sheet.choices - 1) << c.name;
    for (const auto& stroke : strokes) {
      std::size_t start = 0;
      for (int i = 0; i < stroke.choice; ++i) start = counts.find(',', start) + 1;
      EXPECT_GT(std::stoi(counts.substr(start)), 50) << c.name << ": " << counts;
    }
    for (int q = 0; q < options.sheet.questions; ++q) {
      if (q == 2) continue;
      if (q == 5) {
        EXPECT_EQ(state.results.answers[5], -1);
        continue;
      }
      const auto& answer = generated->answers[static_cast<std::size_t>(q)];
      EXPECT_EQ(state.results.answers[static_cast<std::size_t>(q)], sheetgen::expectedChoice(answer, false))
          << c.name << ", question " << q + 1;
    }
  }
}

}  // namespace
}  // namespace omr::engine

namespace omr::engine {
namespace {

// Row of the darkest pixel of column x among the top half of the image.
int darkestRow(const imaging::RgbImage& image, int x) {
  int best = 0;
  for (int y = 1; y < image.height() / 2; ++y) {
    if (image.pixel(x, y)[0] < image.pixel(x, best)[0]) best = y;
  }
  return best;
}

TEST(SheetReading, CutOutsOfATiltedSheetComeOutStraight) {
  const omr::testing::TempDir dir;
  sheetgen::GeneratorOptions options;
  options.sheet.imageAreas = true;
  options.scan.rotateDegrees = 1.0;
  options.seed = 3;
  options.outDir = dir.path();
  options.name = "tilted";
  auto files = sheetgen::writeSheetFiles(options);
  ASSERT_TRUE(files) << files.error().message;

  EngineState state;
  loadLayoutInto(state, files->layout.string());
  ASSERT_GE(state.layout.imageAreas.size(), 1u);
  state.options.imageAreaBaseName = (dir / "cut").string();
  state.options.imageScaleRate = 1.0;
  state.options.imageSharpenRate = 0;
  int rotated = 0;
  ASSERT_EQ(runSheet(state, files->image.string(), rotated), 0);

  // The name box's top border: level in the cut-out, sloping by the tilt in the plain copy.
  const auto cut = imaging::decodeImageFile(dir / "cut_000.jpg");
  ASSERT_TRUE(cut);
  const int left = cut->width() / 5;
  const int right = cut->width() * 9 / 10;
  EXPECT_LE(std::abs(darkestRow(*cut, left) - darkestRow(*cut, right)), 2);

  const auto scan = imaging::decodeImageFile(files->image);
  ASSERT_TRUE(scan);
  const Box box = areaBox(state.layout.imageAreas[0], state.geometry.dx, state.geometry.dy);
  const auto plain = copyBox(scan->view(), box);
  ASSERT_TRUE(plain);
  EXPECT_GE(std::abs(darkestRow(*plain, left) - darkestRow(*plain, right)), 10);
}

}  // namespace
}  // namespace omr::engine

namespace omr::engine {
namespace {

struct SheetRead {
  EngineState state;
  sheetgen::GeneratedSheet generated;
  int status = 0;
  int rotated = -1;
};

SheetRead readGeneratedSheet(const std::filesystem::path& dir, const std::string& name,
                             sheetgen::ScanOptions scan, int dpi = 300) {
  sheetgen::GeneratorOptions options;
  options.sheet.dpi = dpi;
  options.sheet.imageAreas = true;
  options.scan = scan;
  options.seed = 17;
  options.outDir = dir;
  options.name = name;
  SheetRead read;
  const auto files = sheetgen::writeSheetFiles(options);
  if (!files) {
    ADD_FAILURE() << name << ": " << files.error().message;
    return read;
  }
  options.layoutOnly = true;  // the answers without drawing the sheet again
  read.generated = std::move(sheetgen::generateSheet(options)).value();
  loadLayoutInto(read.state, files->layout.string());
  read.status = runSheet(read.state, files->image.string(), read.rotated);
  return read;
}

int wrongAnswers(const SheetRead& read) {
  int wrong = 0;
  for (std::size_t q = 0; q < read.generated.answers.size(); ++q) {
    wrong += read.state.results.answers[q] != sheetgen::expectedChoice(read.generated.answers[q], false);
  }
  return wrong;
}

// The distance from where the rigid mapping predicts mark 3 to where the print put it in the
// scan (in the turned image when the sheet was read upside down).
double distanceFromPrediction(const SheetRead& read, const sheetgen::ScanOptions& scan) {
  Geometry rigid = read.state.geometry;
  rigid.threeMarkMap.reset();
  const Point predicted = mapToImage(rigid, read.state.layout.zeroMarks[2]);
  const sheetgen::SheetDesign& d = read.generated.design;
  const auto printed = d.registrationMarks[2];
  sheetgen::PointF actual = sheetgen::scannedPosition(scan, d.width, d.height, {double(printed.x), double(printed.y)});
  if (read.rotated == 1) actual = {d.width - 1 - actual.x, d.height - 1 - actual.y};
  return std::hypot(actual.x - predicted.x, actual.y - predicted.y);
}

struct ScanCase {
  const char* name;
  sheetgen::ScanOptions scan;
  int dpi;
  int expectedRotated;
};

// Printed at another size, the far ovals move by a row or more; read through the three marks,
// every answer is right, and the skew is reported as measured against the rigid mapping.
TEST(SheetReading, ScaledPrintsReadThroughTheThreeMarks) {
  const omr::testing::TempDir dir;
  const ScanCase cases[] = {
      {"97 %", {.printScale = 0.97}, 300, 0},
      {"103 %", {.printScale = 1.03}, 300, 0},
      {"97 % upside down", {.upsideDown = true, .printScale = 0.97}, 300, 1},
      {"97 %, tilted and shifted", {.rotateDegrees = 0.5, .shiftX = 10, .shiftY = -10, .printScale = 0.97}, 300, 0},
      {"98.5 % at 200 dpi", {.printScale = 0.985}, 200, 0},
      // Mark 3 lies beyond the search window around its prediction.
      {"97 % at 400 dpi", {.printScale = 0.97}, 400, 0},
      {"95 %", {.printScale = 0.95}, 300, 0},
  };
  for (const ScanCase& c : cases) {
    SheetRead read = readGeneratedSheet(dir.path(), "scaled", c.scan, c.dpi);
    ASSERT_EQ(read.status, 0) << c.name;
    EXPECT_EQ(read.rotated, c.expectedRotated) << c.name;
    EXPECT_TRUE(read.state.geometry.threeMarkMap) << c.name;
    EXPECT_EQ(wrongAnswers(read), 0) << c.name;
    const int skew = applyOption(read.state, OptionRequest{"get_skew_size", 0, {}, 0}).retValue.value_or(-1);
    // Beyond the limit, and no further than mark 3 really lies (the search around the
    // prediction may stop at the edge of its window on part of the disc).
    EXPECT_GT(skew * 2, 2 * read.state.layout.ovalHalfHeight) << c.name;
    EXPECT_LE(skew, distanceFromPrediction(read, c.scan) + 3) << c.name;
  }
}

// Tilted and shifted but true to size, a sheet stays well within the limit and keeps the rigid
// mapping, so it reads exactly as it always did.
TEST(SheetReading, TiltedTrueSizeSheetsKeepTheRigidMapping) {
  const omr::testing::TempDir dir;
  const ScanCase cases[] = {
      {"0.5 degrees and shifted", {.rotateDegrees = 0.5, .shiftX = 20, .shiftY = -15}, 300, 0},
      {"-1.5 degrees, noisy", {.rotateDegrees = -1.5, .shiftX = -30, .shiftY = 25, .noise = 3}, 300, 0},
      {"upside down and tilted", {.rotateDegrees = 0.8, .upsideDown = true, .blur = true}, 200, 1},
  };
  for (const ScanCase& c : cases) {
    const SheetRead read = readGeneratedSheet(dir.path(), "tilted", c.scan, c.dpi);
    ASSERT_EQ(read.status, 0) << c.name;
    EXPECT_EQ(read.rotated, c.expectedRotated) << c.name;
    EXPECT_FALSE(read.state.geometry.threeMarkMap) << c.name;
    EXPECT_LE(read.state.geometry.skewSize * 4, 2 * read.state.layout.ovalHalfHeight) << c.name;
    EXPECT_EQ(wrongAnswers(read), 0) << c.name;
  }
}

// The limit as the run applies it: a skew of exactly half the oval height keeps the rigid
// mapping, one pixel more switches. Measured on one sheet, judged against two oval heights.
TEST(SheetReading, TheSkewLimitIsHalfTheOvalHeight) {
  const omr::testing::TempDir dir;
  SheetRead read = readGeneratedSheet(dir.path(), "limit", {.printScale = 0.985});
  ASSERT_EQ(read.status, 0);
  const int skew = read.state.geometry.skewSize;
  ASSERT_GT(skew, 1);
  const auto image = (dir / "limit.jpg").string();
  for (const auto& [halfHeight, threeMarks] : {std::pair{skew, false}, std::pair{skew - 1, true}}) {
    read.state.layout.ovalHalfHeight = halfHeight;
    ASSERT_EQ(runSheet(read.state, image, read.rotated), 0);
    EXPECT_EQ(read.state.geometry.skewSize, skew);
    EXPECT_EQ(read.state.geometry.threeMarkMap.has_value(), threeMarks) << halfHeight;
  }
}

// First row from the top whose pixel in column x is dark; the height when there is none.
int firstDarkRow(const imaging::RgbImage& image, int x) {
  constexpr std::uint8_t kDark = 128;
  int y = 0;
  while (y < image.height() && image.pixel(x, y)[0] >= kDark) ++y;
  return y;
}

// Cut-outs follow the same mapping: the name box of a 97 % print comes out where it does on a
// true-size sheet (its top border on the first rows), not half a box lower.
TEST(SheetReading, CutOutsOfAScaledPrintFollowTheThreeMarkMapping) {
  const omr::testing::TempDir dir;
  int topBorder[2] = {0, 0};
  const double scales[2] = {1.0, 0.97};
  for (int i = 0; i < 2; ++i) {
    const std::string name = "cut" + std::to_string(i);
    sheetgen::GeneratorOptions options;
    options.sheet.imageAreas = true;
    options.scan.printScale = scales[i];
    options.outDir = dir.path();
    options.name = name;
    auto files = sheetgen::writeSheetFiles(options);
    ASSERT_TRUE(files) << files.error().message;
    EngineState state;
    loadLayoutInto(state, files->layout.string());
    state.options.imageAreaBaseName = (dir / name).string();
    state.options.imageScaleRate = 1.0;
    state.options.imageSharpenRate = 0;
    int rotated = 0;
    ASSERT_EQ(runSheet(state, files->image.string(), rotated), 0);
    const auto cut = imaging::decodeImageFile(dir / (name + "_000.jpg"));
    ASSERT_TRUE(cut);
    topBorder[i] = firstDarkRow(*cut, cut->width() / 2);
  }
  EXPECT_LE(std::abs(topBorder[1] - topBorder[0]), 4) << topBorder[0] << " " << topBorder[1];
}

}  // namespace
}  // namespace omr::engine
