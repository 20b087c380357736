// The image viewer: the rectangle around a question's ovals, which scan a cell is shown from,
// the turned copy of an upside-down sheet, shrinking to the screen, the decoded scan kept for
// the next cell of the same sheet, and an unreadable sheet told on the status line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "omr/imaging/Transform.h"
#include "omr/reader/ImageViewer.h"
#include "omr/reader/ViewerRegion.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ScriptedPrompts;

constexpr PixelSize kLargeScreen{4000, 4000};

TEST(ViewerRegionTest, AQuestionsOvalsSpanningOneHundredByFortyGiveThreeEightyByTwoForty) {
  // Question 2 (column 3) has ovals from (500, 300) to (600, 340); question 1 lies elsewhere.
  const std::vector<MarkDefinition> marks{
      {2, 0, 500, 300, 0}, {2, 1, 550, 340, 0}, {2, 2, 600, 320, 0}, {0, 0, 10, 10, 0}};
  const auto region = questionRegion(marks, 3, 0, 0);
  ASSERT_TRUE(region);
  EXPECT_EQ(region->width, 380);
  EXPECT_EQ(region->height, 240);
  EXPECT_EQ(region->x, 313);  // 500 - 280 / 1.5, rounded
  EXPECT_EQ(region->y, 200);
  // The sheet's offset against the layout moves it.
  EXPECT_EQ(questionRegion(marks, 3, 7, -5), (SheetRegion{320, 195, 380, 240}));
  EXPECT_FALSE(questionRegion(marks, 2, 0, 0)) << "no ovals for that column";
}

TEST(ViewerRegionTest, ARegionLargerThanTheScreenIsShrunkToIt) {
  struct Case {
    PixelSize region;
    PixelSize screen;
    PixelSize shown;
  };
  const Case cases[] = {
      {{380, 240}, {1024, 768}, {380, 240}},      // fits: as it is
      {{2048, 400}, {1024, 768}, {1024, 200}},    // too wide: to the screen's width
      {{400, 1536}, {1024, 768}, {200, 768}},     // too high: to the screen's height
      {{2048, 3072}, {1024, 768}, {1024, 1536}},  // both: the width decides first
      {{1024, 200}, {1024, 768}, {1024, 200}},    // exactly the width: ratio 1, unchanged
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shownSize(c.region, c.screen), c.shown) << c.region.width << "x" << c.region.height;
  }
}

TEST(ViewerRegionTest, TheScanOfACellIsTheSheetsOrInTwoSidedRunsItsFrontOrBack) {
  EXPECT_EQ(viewerImageIndex(4, 1, false, 0), 0);
  EXPECT_EQ(viewerImageIndex(6, 9, false, 0), 2);
  EXPECT_EQ(viewerImageIndex(5, 3, true, 3), 2);  // sheet 2, front field
  EXPECT_EQ(viewerImageIndex(5, 4, true, 3), 3);  // sheet 2, past the front's fields: its back
  EXPECT_FALSE(viewerImageIndex(3, 1, false, 0)) << "input rows have no scan";
}

// A scan whose every pixel tells where it is: red = x, green = y (both below 256).
imaging::RgbImage positionImage(int width, int height) {
  imaging::RgbImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.pixel(x, y);
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 7;
    }
  }
  return image;
}

class ImageViewerTest : public ::testing::Test {
 protected:
  ImageViewerTest() {
    // Three sheets, two questions: columns 1 and 2, then the rotation flag and the skew.
    m_tables.grid = TextGrid(kFirstSheetRow + 3, 5);
    m_tables.reliGrid = TextGrid(kFirstSheetRow + 3, 7);
    for (int row = kFirstSheetRow; row < kFirstSheetRow + 3; ++row) {
      m_tables.grid.setText(row, 3, "0");
      m_tables.reliGrid.setText(row, 1, "5.2");
    }
    // Question 1's ovals span (100, 80) to (140, 90): a 320 x 210 region at (-87 + 100, -20 + 80).
    m_tables.markDefinitions = {{0, 0, 100, 80, 0}, {0, 1, 140, 90, 0}, {1, 0, 100, 150, 0}};
  }

  std::optional<ViewerShot> show(int row, int col, bool forceRotate = false,
                                 PixelSize screen = kLargeScreen) {
    const ViewerRun run{m_files, false, 0, m_offsetX, m_offsetY};
    return m_viewer.showImage(m_tables, run, row, col, forceRotate, screen, m_prompts);
  }

  ResultTables m_tables;
  std::set<std::string> m_scans{"a.jpg", "b.jpg", "c.jpg"};  // each a 250 x 250 positionImage
  std::vector<std::string> m_files{"a.jpg", "b.jpg", "c.jpg"};
  std::vector<int> m_offsetX{0, 3, 0};
  std::vector<int> m_offsetY{0, 4, 0};
  std::vector<std::string> m_loaded;
  ScriptedPrompts m_prompts;
  ImageViewer m_viewer{
      [this](const std::filesystem::path& path) -> platform::Result<imaging::RgbImage> {
        m_loaded.push_back(path.string());
        if (!m_scans.contains(path.string())) return platform::Error{"no such scan"};
        return positionImage(250, 250);
      }};
};

TEST_F(ImageViewerTest, ShowsTheQuestionsRegionWithTheScansNameAndSize) {
  const auto shot = show(kFirstSheetRow + 1, 1);  // sheet 2, offset (3, 4)
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->caption, "画像ﾌｧｲﾙ=b.jpg  画像ｻｲｽﾞ=(250x250)");
  ASSERT_EQ(shot->picture.width(), 320);
  ASSERT_EQ(shot->picture.height(), 210);
  // Its top-left pixel is scan pixel (3 + 100 - 187, 4 + 80 - 100) = (-84, -16): off the scan,
  // white. Pixel (84, 16) of the view is the scan's (0, 0).
  EXPECT_EQ(shot->picture.pixel(0, 0)[2], 255);
  EXPECT_EQ(shot->picture.pixel(84, 16)[0], 0);
  EXPECT_EQ(shot->picture.pixel(84, 16)[1], 0);
  EXPECT_EQ(shot->picture.pixel(84 + 90, 16 + 70)[0], 90);
  EXPECT_EQ(shot->picture.pixel(84 + 90, 16 + 70)[1], 70);
  EXPECT_THAT(m_prompts.resultPanelStatus, IsEmpty());
}

TEST_F(ImageViewerTest, AnUpsideDownSheetIsCopiedTurned) {
  m_tables.grid.setText(kFirstSheetRow, 3, "1");
  imaging::RgbImage turned = positionImage(250, 250);
  imaging::rotate180(turned);
  const auto shot = show(kFirstSheetRow, 1);
  ASSERT_TRUE(shot);
  // View pixel (d) is pixel (x0 + d) of the scan turned upright; x0 = 100 - 187, y0 = -20.
  for (const auto& [dx, dy] : {std::pair{90, 30}, std::pair{150, 100}, std::pair{300, 200}}) {
    const std::uint8_t* expected = turned.pixel(dx - 87, dy - 20);
    EXPECT_EQ(shot->picture.pixel(dx, dy)[0], expected[0]) << dx << "," << dy;
    EXPECT_EQ(shot->picture.pixel(dx, dy)[1], expected[1]) << dx << "," << dy;
  }
  // chkRotate turns the view back: the flag inverted.
  const auto forced = show(kFirstSheetRow, 1, true);
  ASSERT_TRUE(forced);
  EXPECT_EQ(forced->picture.pixel(90, 30)[0], 3);
  EXPECT_EQ(forced->picture.pixel(90, 30)[1], 10);
}

TEST_F(ImageViewerTest, CellsOfOneSheetReadItsScanOnce) {
  ASSERT_TRUE(show(kFirstSheetRow, 1));
  ASSERT_TRUE(show(kFirstSheetRow, 2));
  EXPECT_THAT(m_loaded, ElementsAre("a.jpg"));
  ASSERT_TRUE(show(kFirstSheetRow + 2, 2));
  ASSERT_TRUE(show(kFirstSheetRow, 2));
  EXPECT_THAT(m_loaded, ElementsAre("a.jpg", "c.jpg", "a.jpg"));
}

TEST_F(ImageViewerTest, AnUnreadableSheetGivesOnlyTheStatusLine) {
  m_tables.reliGrid.setText(kFirstSheetRow + 2, 1, "-1");
  EXPECT_FALSE(show(kFirstSheetRow + 2, 1));
  EXPECT_THAT(m_prompts.resultPanelStatus, ElementsAre("表示できません：c.jpg"));
  EXPECT_THAT(m_loaded, IsEmpty());
  EXPECT_THAT(m_prompts.messages, IsEmpty());
}

TEST_F(ImageViewerTest, AScanThatDoesNotDecodeOrACellWithoutOvalsShowsNothingQuietly) {
  m_files[1] = "missing.jpg";
  EXPECT_FALSE(show(kFirstSheetRow + 1, 1));
  EXPECT_FALSE(show(kFirstSheetRow, 3)) << "the rotation flag's column has no ovals";
  EXPECT_FALSE(show(kFirstSheetRow + 5, 1)) << "no such sheet";
  EXPECT_THAT(m_prompts.messages, IsEmpty());
  EXPECT_THAT(m_prompts.resultPanelStatus, IsEmpty());
}

TEST_F(ImageViewerTest, ARegionLargerThanTheScreenIsShownShrunk) {
  const auto shot = show(kFirstSheetRow, 1, false, {160, 600});
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->picture.width(), 160);
  EXPECT_EQ(shot->picture.height(), 105);
  // Every second scan pixel: view (50, 20) is scan (-87 + 100, -20 + 40).
  EXPECT_EQ(shot->picture.pixel(50, 20)[0], 13);
  EXPECT_EQ(shot->picture.pixel(50, 20)[1], 20);
}

}  // namespace
}  // namespace omr::reader
