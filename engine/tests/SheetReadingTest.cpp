// Whole readings of generated sheets: upright, turned, shifted beyond the normal search window,
// at several resolutions and file formats, with the pencil styles students leave.

#include <gtest/gtest.h>

#include <algorithm>

#include "CutOut.h"
#include "EngineState.h"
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
