// Scanner files against their floors, on generated A4 sheets (50 questions x 10 choices) at
// 300 dpi scanned bilevel, as an office scanner delivers them (CCITT G4, in a TIFF or a PDF):
//   PlainTiffDecode   libtiff alone decoding the G4 page into its RGBA raster: the floor
//   TiffDecodeAndRead the engine's whole reading of that TIFF file: decode, marks, decisions
//   ReadPdfPages      the engine reading the 40 page files split from a class's PDF
//   SplitPdf          splitting the 40-page PDF into those page files
// TiffDecodeAndRead / PlainTiffDecode should stay at or below 1.3, SplitPdf / ReadPdfPages at or
// below 0.1. On a shared machine take the fastest of several repetitions
// (--benchmark_repetitions=5): noise only ever adds time. SplitPdf needs img2pdf and pdfimages.

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "EngineState.h"
#include "Run.h"
#include "omr/imaging/TiffEncode.h"
#include "omr/platform/DataFolder.h"
#include "omr/reader/PageSplitting.h"
#include "omr/sheetgen/Generator.h"

namespace {

namespace fs = std::filesystem;
using namespace omr;

constexpr int kDpi = 300;
constexpr int kPdfPages = 40;
constexpr int kDistinctSheets = 4;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "cannot prepare the scanner files bench: %s\n", why.c_str());
  std::exit(1);
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

imaging::RgbImage bilevel(imaging::RgbImage scan) {
  for (int y = 0; y < scan.height(); ++y) {
    for (int x = 0; x < scan.width(); ++x) {
      std::uint8_t* p = scan.pixel(x, y);
      p[0] = p[1] = p[2] = p[0] < 128 ? 0 : 255;
    }
  }
  return scan;
}

// Made once into a temporary folder: the layout, one G4 page, 40 page files and their PDF.
struct ScannedClass {
  ScannedClass() {
    fs::create_directories(folder / "pages");
    for (int k = 0; k < kDistinctSheets; ++k) {
      sheetgen::GeneratorOptions options;
      options.sheet.dpi = kDpi;
      options.seed = static_cast<std::uint32_t>(k + 1);
      options.outDir = folder;
      options.name = "layout";
      auto generated = sheetgen::generateSheet(options);
      if (!generated) fail(generated.error().message);
      if (k == 0) {
        options.layoutOnly = true;
        if (!sheetgen::writeSheetFiles(options)) fail("the layout");
      }
      sheets.push_back(bilevel(std::move(generated->scan)));
    }
    const imaging::RgbView first[] = {sheets[0].view()};
    if (!imaging::writeTiffPages(tiff, first, imaging::TiffCoding::BilevelG4, kDpi)) fail("the TIFF page");
    std::vector<imaging::RgbView> pages;
    for (int page = 0; page < kPdfPages; ++page) pages.push_back(sheets[page % kDistinctSheets].view());
    const fs::path classTiff = folder / "class.tif";
    if (!imaging::writeTiffPages(classTiff, pages, imaging::TiffCoding::BilevelG4, kDpi)) fail("the class TIFF");
    // img2pdf keeps the G4 pages as they are, as a scanner's PDF holds them.
    pdfMade = std::system(("img2pdf -o " + quoted(pdf) + " " + quoted(classTiff) + " 2>/dev/null").c_str()) == 0;
    if (!pdfMade) return;
    auto split = reader::splitIntoPages(pdf.string(), folder / "pages", tools);
    if (!split || split->size() != kPdfPages) fail("the PDF's pages");
    pageFiles.assign(split->begin(), split->end());
  }
  ~ScannedClass() { fs::remove_all(folder); }

  fs::path folder = fs::temp_directory_path() / ("omr-scanner-bench-" + std::to_string(::getpid()));
  fs::path layout = folder / "layout.ini";
  fs::path tiff = folder / "page.tif";
  fs::path pdf = folder / "class.pdf";
  std::vector<imaging::RgbImage> sheets;
  std::vector<fs::path> pageFiles;
  bool pdfMade = false;
  reader::ImageToolCommands tools{platform::programDataFolder()};
};

const ScannedClass& scannedClass() {
  static const ScannedClass made;
  return made;
}

int readSheet(const fs::path& layout, const fs::path& image) {
  engine::EngineState state;
  engine::loadLayoutInto(state, layout.string());
  int rotated = 0;
  return engine::runSheet(state, image.string(), rotated);
}

void PlainTiffDecode(benchmark::State& state) {
  const ScannedClass& made = scannedClass();
  for (auto _ : state) {
    TIFF* tiff = TIFFOpen(made.tiff.c_str(), "r");
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    std::vector<std::uint32_t> raster(std::size_t{width} * height);
    if (TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0) != 1) {
      state.SkipWithError("libtiff could not decode the page");
    }
    benchmark::DoNotOptimize(raster.data());
    TIFFClose(tiff);
  }
}

void TiffDecodeAndRead(benchmark::State& state) {
  const ScannedClass& made = scannedClass();
  for (auto _ : state) {
    if (readSheet(made.layout, made.tiff) != 0) state.SkipWithError("the TIFF page did not read");
  }
}

void ReadPdfPages(benchmark::State& state) {
  const ScannedClass& made = scannedClass();
  if (!made.pdfMade) {
    state.SkipWithError("img2pdf is not installed");
    return;
  }
  for (auto _ : state) {
    for (const fs::path& page : made.pageFiles) {
      if (readSheet(made.layout, page) != 0) state.SkipWithError("a page did not read");
    }
  }
}

void SplitPdf(benchmark::State& state) {
  const ScannedClass& made = scannedClass();
  if (!made.pdfMade) {
    state.SkipWithError("img2pdf is not installed");
    return;
  }
  for (auto _ : state) {
    const auto pages = reader::splitIntoPages(made.pdf.string(), made.folder / "split", made.tools);
    if (!pages || pages->size() != kPdfPages) state.SkipWithError("the PDF was not split into its pages");
  }
}

BENCHMARK(PlainTiffDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(TiffDecodeAndRead)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPdfPages)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(SplitPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
