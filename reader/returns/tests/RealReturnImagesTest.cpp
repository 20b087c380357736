// Return images drawn by the real converter on generated scans saved as one-channel grey JPEGs
// (what greyscale scanners write), and bound into a PDF by the real img2pdf. Skipped, with the
// reason, where a tool is not installed (scripts/setup installs them).

#include <gtest/gtest.h>

#include "omr/testing/OutsideTools.h"

#include <algorithm>
#include <cstdio>

#include "DrawnTable.h"
#include "omr/imaging/Decode.h"
#include "omr/reader/LayoutDefinitions.h"
#include "omr/reader/ReturnImages.h"
#include "omr/reader/SettingNames.h"
#include "omr/sheetgen/Generator.h"
#include "omr/testing/TempDir.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

using omr::testing::missingOutsideTool;
using omr::testing::outputOf;

namespace fs = std::filesystem;

constexpr int kScanDpi = 300;
constexpr double kScale = 0.3;  // txtFeedbackResize "30"

// A box of the scan, in pixels of the scan before the return image was scaled.
struct ScanBox {
  int left, top, right, bottom;
};

// Pixels of the box in the scaled return image that carry ink at all, and those that are red.
struct InkCount {
  int ink = 0;
  int red = 0;
};
InkCount inkIn(const imaging::RgbImage& image, const ScanBox& box) {
  constexpr int kPaper = 200;     // every channel above: blank paper
  constexpr int kRedMargin = 80;  // red this far above green and blue
  InkCount count;
  const auto scaled = [](int v) { return static_cast<int>(v * kScale); };
  for (int y = std::max(0, scaled(box.top)); y < std::min(image.height(), scaled(box.bottom));
       ++y) {
    for (int x = std::max(0, scaled(box.left)); x < std::min(image.width(), scaled(box.right));
         ++x) {
      const auto* p = image.pixel(x, y);
      if (p[0] > kPaper && p[1] > kPaper && p[2] > kPaper) continue;
      ++count.ink;
      if (p[0] > p[1] + kRedMargin && p[0] > p[2] + kRedMargin) ++count.red;
    }
  }
  return count;
}

class RealReturnImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = missingOutsideTool(); !missing.empty()) {
      GTEST_SKIP() << missing << " is not installed (scripts/setup installs it)";
    }
    ASSERT_FALSE(defaultImageToolSetup().magickConfigFolder.empty())
        << "type.xml is not beside the tests";
    m_settings.setChecked(setting::kChkFeedbackMaruBatsu, true);
    m_settings.setChecked(setting::kChkFeedbackAnswer, true);
    m_settings.setChecked(setting::kChkFeedbackScore, true);
    m_settings.setText(setting::kTxtFeedbackResize, "30");
  }

  // A generated 300-dpi sheet turned into a one-channel grey JPEG by the converter; the layout
  // goes to m_layout.
  fs::path greyScan(const std::string& name, std::uint32_t seed) {
    sheetgen::GeneratorOptions options;
    options.sheet.questions = 6;
    options.sheet.choices = 4;
    options.sheet.dpi = kScanDpi;
    options.sheet.imageAreas = true;
    options.seed = seed;
    options.outDir = m_dir / "generated";
    options.name = name;
    fs::create_directories(options.outDir);
    auto files = sheetgen::writeSheetFiles(options);
    EXPECT_TRUE(files) << (files ? "" : files.error().message);
    if (!files) return {};
    m_layout = files->layout;
    fs::create_directories(m_dir / "scans");
    const fs::path scan = m_dir / "scans" / (name + ".jpg");
    EXPECT_TRUE(
        m_tools.convertWithOptions(" -colorspace Gray ", files->image, scan, StatusLine::Main));
    EXPECT_NE(outputOf("identify -format %[channels] '" + scan.string() + "'").find("gray"),
              std::string::npos)
        << "the scan should be a grey JPEG";
    return scan;
  }

  ReturnImagesMade make(const std::vector<fs::path>& scans, const std::vector<SheetScore>& sheets) {
    m_tables = testing::drawnTable({
        {"", "1", "2", "3", "4", "5", "6", "デ1"},
        {"正答入力", "4", "2", "1 3", "1", "1", "1", ""},
        {"配点入力"},
        {"集計入力"},
    });
    m_tables.grid.setRows(kFirstSheetRow + static_cast<int>(sheets.size()));
    const LayoutDefinitions layout = readLayoutDefinitions({m_layout, {}});
    m_tables.markDefinitions = layout.marks;
    m_tables.imageAreaDefinitions = layout.imageAreas;
    ReturnImageRun run;
    for (const fs::path& scan : scans) run.inputFiles.push_back(scan.string());
    run.scanDpi = kScanDpi;
    ReturnImagesContext context{m_prompts, m_settings, m_tables, m_tools, run, m_layout};
    return makeReturnImages(context, m_dir / "out", "exam", sheets);
  }

  omr::testing::TempDir m_dir;
  testing::ScriptedPrompts m_prompts;
  Settings m_settings;
  ResultTables m_tables;
  ImageTools m_tools{m_prompts, defaultImageToolSetup()};
  fs::path m_layout;
};

TEST_F(RealReturnImagesTest, RedMarksAnswersDigitalScoreAndTotalOnAGreyScan) {
  const fs::path scan = greyScan("sheet", 1);
  SheetScore score;
  score.correct = {0};
  score.wrong = {1};
  score.partial = {2};
  score.digitalScores = {"7"};
  score.total = 55;
  const ReturnImagesMade made = make({scan}, {score});
  ASSERT_EQ(made.images.size(), 1u);
  ASSERT_NE(made.images[0], "") << m_prompts.resultPanelStatus.back();
  EXPECT_EQ(m_prompts.resultPanelStatus.back(), "変換が正常終了しました。");

  auto decoded = imaging::decodeImageFile(made.images[0]);
  ASSERT_TRUE(decoded) << decoded.error().message;
  const imaging::RgbImage& image = *decoded;
  EXPECT_EQ(image.width(), 744);  // 30 % of A4 at 300 dpi

  // The glyph of each mark alone (about one point size wide, left of its answer key), the
  // digital score at its area, and "点" to the right of the two digits of the total.
  const auto layout = readLayoutDefinitions({m_layout, {}});
  const auto markBox = [&](int question) {
    const MarkDefinition& m = layout.marks[static_cast<std::size_t>(question) * 4];
    return ScanBox{m.x - 150, m.y + 25 - 55, m.x - 150 + 60, m.y + 25 + 5};
  };
  const auto& area = layout.imageAreas[0].corners;
  const auto total = ReadFeedbackScorePos(m_layout);
  ASSERT_TRUE(total.isSet());
  const std::pair<std::string, ScanBox> drawn[] = {
      {"○", markBox(0)},
      {"×", markBox(1)},
      {"△", markBox(2)},
      {"answer key 1 3",
       {markBox(2).right, markBox(2).top, markBox(2).right + 60, markBox(2).bottom}},
      {"digital 7", {area[0] - 20, area[1] + 65 - 55, area[0] + 20, area[1] + 65 + 5}},
      {"点", {*total.x + 75, *total.y - 65, *total.x + 145, *total.y + 5}},
  };
  for (const auto& [what, box] : drawn) {
    const InkCount count = inkIn(image, box);
    EXPECT_GE(count.red, 15) << what << ": " << count.red << " red of " << count.ink << " inked";
    EXPECT_GE(count.red * 2, count.ink)
        << what << ": " << count.red << " red of " << count.ink << " inked";
  }
  // Questions without a mark stay as scanned.
  EXPECT_EQ(inkIn(image, markBox(3)).red, 0);
}

TEST_F(RealReturnImagesTest, ThePdfHasOnePagePerSheet) {
  const std::vector<fs::path> scans = {greyScan("a", 1), greyScan("b", 2), greyScan("c", 3)};
  SheetScore score;
  score.correct = {0, 1};
  score.total = 2;
  const ReturnImagesMade made = make(scans, {score, score, score});
  ASSERT_EQ(made.pdf, (m_dir / "out" / "exam-返却" / "exam.pdf").string());
  const std::string info = outputOf("pdfinfo '" + made.pdf + "'");
  EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
  // 744 pixels at the return images' density of 90 dpi: the width of A4 again.
  EXPECT_NE(info.find("Page size:       595.2 x 841.6 pts (A4)"), std::string::npos) << info;
}

}  // namespace
}  // namespace omr::reader
