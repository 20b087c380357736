/*
 * Tests decoding scanner bitmaps into pages, and saving those pages. pageOf decodes a DibBuilder
 * bitmap. The PageSaving fixture gives each save a fresh copy of one 40 × 60 page at 300 dpi,
 * along with a temporary folder, then checks names, contents, resolution, the counter and progress
 * reports.
 */
#include <gtest/gtest.h>

#include "DibBuilder.h"
#include "omr/capture/PageSaver.h"
#include "omr/imaging/Decode.h"
#include "omr/imaging/JfifDensity.h"
#include "omr/imaging/PngDensity.h"
#include "omr/testing/TempDir.h"

namespace omr::capture {
namespace {

namespace fs = std::filesystem;
using testing::DibBuilder;

// 300 dpi in pixels per metre: 300 / 0.0254 ≈ 11811.
constexpr std::int32_t k300Dpi = 11811;

DibPage pageOf(const DibBuilder& dib) {
  auto page = decodeDib(dib.bytes());
  EXPECT_TRUE(page.ok()) << (page.ok() ? "" : page.error().message);
  return std::move(*page);
}

TEST(DibPage, ColourGreyAndBlackAndWhitePagesReadWithTheirResolution) {
  DibPage colour = pageOf(DibBuilder(3, 2, 24, k300Dpi).fill(255).rgb(0, 0, 200, 10, 20));
  EXPECT_EQ(colour.image.width(), 3);
  EXPECT_EQ(colour.image.height(), 2);
  EXPECT_EQ(colour.pixelsPerMetreX, k300Dpi);
  // Bitmap rows are stored bottom-up, and channels come back in RGB order.
  EXPECT_EQ(colour.image.pixel(0, 0)[0], 200);  // top-left, though stored in the last row
  EXPECT_EQ(colour.image.pixel(0, 0)[2], 20);
  EXPECT_EQ(colour.image.pixel(2, 1)[1], 255);

  DibPage grey = pageOf(DibBuilder(5, 1, 8, 0).grey(4, 0, 77));
  EXPECT_EQ(grey.image.pixel(4, 0)[1], 77);
  EXPECT_EQ(grey.pixelsPerMetreY, 0);

  // A fill of 0x80 sets only the first pixel of each byte; with the palette black, white, pixel 0
  // is white and pixel 1 is black.
  DibPage mono = pageOf(DibBuilder(9, 2, 1, k300Dpi).fill(0x80));
  EXPECT_EQ(mono.image.pixel(0, 0)[0], 255);
  EXPECT_EQ(mono.image.pixel(1, 0)[0], 0);
}

TEST(DibPage, ShortOrHeaderlessDataIsAnError) {
  EXPECT_FALSE(decodeDib(std::vector<std::uint8_t>(10)).ok());
  auto truncated = DibBuilder(100, 100, 24, 0).bytes();
  truncated.resize(500);
  EXPECT_FALSE(decodeDib(truncated).ok());
  auto hugePalette = DibBuilder(4, 4, 8, 0).bytes();
  // Bytes 32–35 are the header's colours-used field; all ones claims a palette far larger than the
  // data.
  for (int i = 32; i < 36; ++i) hugePalette[std::size_t(i)] = 0xFF;  // 4294967295 colours used
  EXPECT_FALSE(decodeDib(hugePalette).ok());
}

class PageSaving : public ::testing::Test {
 protected:
  // A copy of the test's page for each save (saving takes the pixels).
  DibPage page() const {
    // clone gives a separate pixel buffer, because savePage takes the page by value and may move
    // its pixels.
    return {m_page.image.clone(), m_page.pixelsPerMetreX, m_page.pixelsPerMetreY};
  }
  PageOptions options() const {
    PageOptions o;
    o.naming.folder = m_dir.path();
    o.naming.prefix = "scan";
    return o;
  }
  omr::testing::TempDir m_dir;
  DibPage m_page = pageOf(DibBuilder(40, 60, 24, k300Dpi).fill(250));
};

TEST_F(PageSaving, EachFormatIsWrittenWithItsResolutionAndTheCounterMovesOn) {
  PageOptions o = options();
  o.step = 5;
  struct Case {
    PageFormat format;
    const char* name;
  };
  // The counter starts at 1 and step 5 moves it after each save, so the names use 1, 6 and 11, and
  // the counter ends at 16.
  for (const Case c :
       {Case{PageFormat::Jpeg, "scan0001.jpg"}, Case{PageFormat::Bmp, "scan0006.bmp"},
        Case{PageFormat::Png, "scan0011.png"}}) {
    o.naming.format = c.format;
    const SavedPage saved = savePage(page(), o, {});
    ASSERT_EQ(saved.error, "");
    EXPECT_EQ(saved.file, m_dir / c.name);
    EXPECT_EQ(saved.page.resolutionText, "300dpi");
    auto back = imaging::decodeImageFile(saved.file);
    ASSERT_TRUE(back.ok()) << c.name;
    EXPECT_EQ(back->width(), 40);
    EXPECT_EQ(back->height(), 60);
  }
  EXPECT_EQ(o.naming.counter, 16u);
  EXPECT_EQ(imaging::readJfifDensity(m_dir / "scan0001.jpg").x, 300);
  EXPECT_EQ(imaging::readPngDensity(m_dir / "scan0011.png").y, 300);
}

TEST_F(PageSaving, AnExistingFileIsNeverReplaced) {
  PageOptions o = options();
  o.naming.prefix = "a";
  o.naming.useCounter = false;
  const fs::path earlier = m_dir.write("a.jpg", "earlier scan");
  m_dir.write("a-2.jpg", "another earlier scan");
  std::vector<fs::path> shown;
  PageProgress progress;
  progress.fileName = [&](const fs::path& name) { shown.push_back(name); };

  const SavedPage first = savePage(page(), o, {}, progress);
  const SavedPage second = savePage(page(), o, {}, progress);

  // a.jpg and a-2.jpg already exist, so the first save takes 3 and the second takes 4; progress
  // reports the name actually used.
  EXPECT_EQ(first.file, m_dir / "a-3.jpg");
  EXPECT_EQ(second.file, m_dir / "a-4.jpg");
  EXPECT_EQ(shown.back(), m_dir / "a-4.jpg");
  EXPECT_EQ(omr::testing::TempDir::read(earlier), "earlier scan");
}

TEST_F(PageSaving, APageThatCannotBeWrittenNamesTheFileAndKeepsTheCounter) {
  PageOptions o = options();
  // A regular file in place of the folder makes the create fail with "Not a directory" whatever
  // the permissions.
  o.naming.folder = m_dir.write("not-a-folder", "");  // fails for root too
  const SavedPage saved = savePage(page(), o, {});
  EXPECT_TRUE(saved.file.empty());
  EXPECT_NE(saved.error.find((m_dir / "not-a-folder" / "scan0001.jpg").string()), std::string::npos)
      << saved.error;
  EXPECT_NE(saved.error.find("Not a directory"), std::string::npos) << saved.error;
  EXPECT_EQ(o.naming.counter, 1u);
  EXPECT_EQ(saved.page.image.width(), 40);  // still there to be shown
}

TEST_F(PageSaving, OutputSizeAndRetouchApplyBeforeWriting) {
  PageOptions o = options();
  o.outputSizeIndex = 9;   // long side 160
  o.retouch[2].on = true;  // inversion
  std::vector<std::string> statuses;
  PageProgress progress;
  progress.status = [&](const std::string& text) { statuses.push_back(text); };
  const SavedPage saved = savePage(page(), o, {}, progress);
  // Index 9 scales the long side of 60 to 160 and the width to 40 × 160 / 60 = 106; inverting 250
  // gives 5.
  EXPECT_EQ(saved.page.image.width(), 106);
  EXPECT_EQ(saved.page.image.height(), 160);
  EXPECT_EQ(saved.page.image.pixel(50, 80)[0], 5);
  // Writing is reported before preparation starts, retouching during it, and written only after
  // the file exists.
  EXPECT_EQ(statuses,
            (std::vector<std::string>{kStatusWriting, kStatusRetouching, kStatusWritten}));
}

TEST_F(PageSaving, AnUnknownResolutionIsNotWritten) {
  PageOptions o = options();
  const SavedPage saved = savePage(pageOf(DibBuilder(4, 4, 24, 0)), o, {});
  EXPECT_EQ(saved.page.resolutionText, "");
  // A missing resolution must not leave a real density in the JFIF header; a density of 1 or less
  // passes.
  EXPECT_FALSE(imaging::readJfifDensity(saved.file).found &&
               imaging::readJfifDensity(saved.file).x > 1);
}

}  // namespace
}  // namespace omr::capture
