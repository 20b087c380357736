// omrex-cli on files as office scanners deliver them: a class as one G4 TIFF or one PDF reads
// like the same pages given one by one as PNG files of the same resolution, down to the engine's
// result and reliability strings; a PDF's pages keep their own resolutions; and a sheet scanned
// upside down whose four corner discs look the same both ways up is named as read blank.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "EngineState.h"
#include "ResultText.h"
#include "Run.h"
#include "omr/imaging/Encode.h"
#include "omr/imaging/ScanDensity.h"
#include "omr/imaging/TiffEncode.h"
#include "omr/imaging/Transform.h"
#include "omr/platform/CodePage.h"
#include "omr/sheetgen/Generator.h"
#include "omr/testing/OutsideTools.h"
#include "omr/testing/TempDir.h"

namespace {

namespace fs = std::filesystem;
using omr::testing::outputOf;
using omr::testing::TempDir;

constexpr int kPages = 4;
constexpr int kDpi = 300;

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Pencil and print as a bilevel scanner sees them: black below half intensity, else white.
omr::imaging::RgbImage bilevel(const omr::imaging::RgbImage& scan) {
  omr::imaging::RgbImage page = scan.clone();
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      std::uint8_t* p = page.pixel(x, y);
      const std::uint8_t level = p[0] < 128 ? 0 : 255;
      p[0] = p[1] = p[2] = level;
    }
  }
  return page;
}

// The answer rows of a reading file (without the name column) as UTF-8 lines.
std::vector<std::string> answerRows(const fs::path& file) {
  const auto text = omr::platform::cp932ToUtf8(TempDir::read(file));
  std::vector<std::string> rows;
  if (!text) return rows;
  std::istringstream in(*text);
  int line = 0;
  for (std::string row; std::getline(in, row); ++line) {
    if (line < 4) continue;
    if (!row.empty() && row.back() == '\r') row.pop_back();
    rows.push_back(row.substr(row.find(',')));
  }
  return rows;
}

struct EngineStrings {
  int status = 0;
  std::string result, reliability;
  bool highResolution = false;
  bool operator==(const EngineStrings&) const = default;
};

EngineStrings readWithEngine(const fs::path& layout, const fs::path& image) {
  omr::engine::EngineState state;
  omr::engine::loadLayoutInto(state, layout.string());
  int rotated = 0;
  EngineStrings strings;
  strings.status = omr::engine::runSheet(state, image.string(), rotated);
  strings.result = omr::engine::resultText(state.results);
  strings.reliability = omr::engine::reliabilityText(state.results);
  strings.highResolution = state.geometry.highResolution;
  return strings;
}

class ScannerFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new TempDir;
    fs::create_directories(s_dir->path() / "pngs");
    for (int i = 1; i <= kPages; ++i) {
      omr::sheetgen::GeneratorOptions options;
      options.sheet.questions = 12;
      options.sheet.choices = 5;
      options.sheet.dpi = kDpi;
      options.seed = static_cast<std::uint32_t>(40 + i);
      options.outDir = s_dir->path();
      options.name = "layout";
      auto generated = omr::sheetgen::generateSheet(options);
      ASSERT_TRUE(generated);
      if (i == 1) {
        options.layoutOnly = true;
        ASSERT_TRUE(omr::sheetgen::writeSheetFiles(options));
        s_colourScan = new omr::imaging::RgbImage(generated->scan.clone());
      }
      std::string row;
      for (const auto& answer : generated->answers) row += "," + std::to_string(omr::sheetgen::expectedChoice(answer, false));
      s_expectedRows.push_back(row);
      s_pages.push_back(bilevel(generated->scan));
      ASSERT_TRUE(omr::imaging::writePng(pngOf(i), s_pages.back().view(), kDpi, kDpi));
    }
  }
  static void TearDownTestSuite() {
    delete s_dir;
    delete s_colourScan;
    s_pages.clear();
    s_expectedRows.clear();
  }

  static fs::path layout() { return s_dir->path() / "layout.ini"; }
  static fs::path pngOf(int page) { return s_dir->path() / "pngs" / ("p" + std::to_string(page) + ".png"); }

  int read(const std::string& base, const fs::path& input) {
    const std::string command = "OMR_REGISTRY_FILE=" + quoted(m_dir / "registry") + " " + quoted(OMREX_CLI) +
                                " read --jobs 1 --layout " + quoted(layout()) + " --out " + quoted(m_dir / base) + " " +
                                quoted(input) + " > " + quoted(m_dir / "out.txt") + " 2> " + quoted(m_dir / "err.txt");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::vector<std::string> readings(const std::string& base) { return answerRows(m_dir / (base + "-読取値.csv")); }
  std::string err() const { return TempDir::read(m_dir / "err.txt"); }
  std::string out() const { return TempDir::read(m_dir / "out.txt"); }

  static TempDir* s_dir;
  static omr::imaging::RgbImage* s_colourScan;
  static std::vector<omr::imaging::RgbImage> s_pages;
  static std::vector<std::string> s_expectedRows;
  TempDir m_dir;
};

TempDir* ScannerFiles::s_dir = nullptr;
omr::imaging::RgbImage* ScannerFiles::s_colourScan = nullptr;
std::vector<omr::imaging::RgbImage> ScannerFiles::s_pages;
std::vector<std::string> ScannerFiles::s_expectedRows;

TEST_F(ScannerFiles, AG4TiffReadsLikeItsPagesAsPngFiles) {
  std::vector<omr::imaging::RgbView> views;
  for (const auto& page : s_pages) views.push_back(page.view());
  const fs::path tiff = m_dir / "class.tif";
  ASSERT_TRUE(omr::imaging::writeTiffPages(tiff, views, omr::imaging::TiffCoding::BilevelG4, kDpi));

  ASSERT_EQ(read("png", s_dir->path() / "pngs"), 0) << err();
  ASSERT_EQ(read("tif", tiff), 0) << err();
  EXPECT_EQ(readings("png"), s_expectedRows);
  EXPECT_EQ(readings("tif"), s_expectedRows);

  // The same strings from the engine, searched as a 300-dpi scan, for the TIFF itself (its first
  // page) and each page file.
  const EngineStrings first = readWithEngine(layout(), pngOf(1));
  EXPECT_TRUE(first.highResolution);
  EXPECT_EQ(readWithEngine(layout(), tiff), first);
  for (int i = 1; i <= kPages; ++i) {
    const fs::path page = m_dir / "tif-pages" / ("class-p00" + std::to_string(i) + ".tif");
    EXPECT_EQ(readWithEngine(layout(), page), readWithEngine(layout(), pngOf(i))) << page;
  }
}

class ScannerPdfs : public ScannerFiles {
 protected:
  void SetUp() override {
    for (const char* tool : {"img2pdf --version", "pdfimages -v"}) {
      if (outputOf(tool).find(std::string(tool).substr(0, 6)) == std::string::npos) {
        GTEST_SKIP() << tool << ": not installed (scripts/setup installs it)";
      }
    }
  }
  static fs::path bind(const std::vector<fs::path>& images, const fs::path& pdf) {
    std::string command = "img2pdf -o " + quoted(pdf);
    for (const fs::path& image : images) command += " " + quoted(image);
    EXPECT_EQ(std::system(command.c_str()), 0);
    return pdf;
  }
};

// A bilevel scanner's PDF: G4 pages, which are taken over without being decoded.
TEST_F(ScannerPdfs, APdfReadsLikeItsPagesAsPngFiles) {
  std::vector<omr::imaging::RgbView> views;
  for (const auto& page : s_pages) views.push_back(page.view());
  const fs::path tiff = m_dir / "scanned.tif";
  ASSERT_TRUE(omr::imaging::writeTiffPages(tiff, views, omr::imaging::TiffCoding::BilevelG4, kDpi));
  const fs::path pdf = bind({tiff}, m_dir / "class.pdf");
  ASSERT_EQ(read("pdf", pdf), 0) << err();
  EXPECT_EQ(readings("pdf"), s_expectedRows);
  for (int i = 1; i <= kPages; ++i) {
    const fs::path page = m_dir / "pdf-pages" / ("class-p00" + std::to_string(i) + ".tif");
    EXPECT_EQ(readWithEngine(layout(), page), readWithEngine(layout(), pngOf(i))) << page;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "pdf-pages"), fs::directory_iterator()), kPages)
      << "the pages alone, none of the extractor's files left";
}

// Page 2 is stored as a JPEG at 200 dpi: it stays a JPEG, with the page's resolution in it.
TEST_F(ScannerPdfs, EveryPdfPageKeepsItsOwnResolution) {
  const fs::path lowResolution = m_dir.path() / "200.jpg";
  ASSERT_TRUE(omr::imaging::writeJpeg(lowResolution, s_pages[1].view(), 95, 200, 200));
  const fs::path pdf = bind({pngOf(1), lowResolution}, m_dir / "mixed.pdf");
  ASSERT_EQ(read("mixed", pdf), 0) << err();
  const fs::path pages = m_dir / "mixed-pages";
  const auto first = omr::imaging::readScanDensity(pages / "mixed-p001.tif");
  EXPECT_EQ(first.x, 300);
  EXPECT_EQ(first.y, 300);
  const auto second = omr::imaging::readScanDensity(pages / "mixed-p002.jpg");
  EXPECT_EQ(second.x, 200);
  EXPECT_EQ(second.y, 200);
  EXPECT_EQ(TempDir::read(pages / "mixed-p002.jpg").size(), TempDir::read(lowResolution).size())
      << "the JPEG as it was stored";
  // The 200-dpi page is searched as a low-resolution scan and still reads.
  EXPECT_EQ(readings("mixed"), (std::vector<std::string>{s_expectedRows[0], s_expectedRows[1]}));
}

// Four corner discs: turned by 180 degrees the sheet's marks are found where they were, the
// ovals are read in the wrong places and nothing is marked.
TEST_F(ScannerFiles, AnUpsideDownFourDiscSheetIsNamedAsReadBlank) {
  omr::imaging::RgbImage scan = s_colourScan->clone();
  constexpr int kRadius = 25;
  const int cx = scan.width() - 177;  // the corner the three marks leave free
  const int cy = 177;
  for (int y = cy - kRadius; y <= cy + kRadius; ++y) {
    for (int x = cx - kRadius; x <= cx + kRadius; ++x) {
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= kRadius * kRadius) std::fill_n(scan.pixel(x, y), 3, 0);
    }
  }
  omr::imaging::rotate180(scan);
  const fs::path image = m_dir / "turned.png";
  ASSERT_TRUE(omr::imaging::writePng(image, scan.view(), kDpi, kDpi));
  ASSERT_EQ(read("turned", image), 0) << err();
  EXPECT_NE(out().find("sheet 1 (turned.png): no single-answer question marked"), std::string::npos) << out();
}

}  // namespace
