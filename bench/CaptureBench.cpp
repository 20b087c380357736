// The capture tool's page saving against its floors, on a generated A4 sheet at 300 dpi
// (2480 x 3508 pixels):
//   PlainJpegEncode        libjpeg-turbo alone: the same pixels, quality 75, to memory
//   SavePage/0             a page saved as JPEG with no retouch (scaling skipped, file written)
//   SavePageFromDib        the same from the native-transfer bitmap the scanner hands over
//   PageCopy               one copy of the packed page buffer: the unit for the effects
//   Effect/k               retouch effect k (0..17, list order) with its default parameter
//   FeederArrivals/40      40 such pages (JPEG files) through the source manager's folder feeder,
//                          taken and dropped: the rate at which pages arrive
//   FeederRun/40           the same run with every page saved as JPEG as it arrives
// Compare within one run: SavePage / PlainJpegEncode (at most 1.3), Effect/k / PageCopy (each
// effect linear in the pixels), FeederRun / FeederArrivals (saving keeps up when close to 1). On a
// shared machine take the fastest of several repetitions.

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "RecordingWindow.h"
#include "omr/capture/PackedBgr.h"
#include "omr/capture/PageSaver.h"
#include "omr/capture/Retouch.h"
#include "omr/capture/TwainSession.h"
#include "omr/imaging/Encode.h"
#include "omr/sheetgen/Generator.h"

namespace {

namespace fs = std::filesystem;
using namespace omr;

constexpr int kQuality = 75;
constexpr int kDpi = 300;
constexpr std::int32_t kPixelsPerMetre300 = 11811;

const imaging::RgbImage& a4Page() {
  static const imaging::RgbImage page = [] {
    sheetgen::GeneratorOptions options;
    options.sheet.dpi = kDpi;
    options.scan.noise = 3;
    auto sheet = sheetgen::generateSheet(options);
    if (!sheet) {
      std::fprintf(stderr, "cannot generate the page: %s\n", sheet.error().message.c_str());
      std::exit(1);
    }
    return std::move(sheet->scan);
  }();
  return page;
}

capture::DibPage dibPage() { return {a4Page().clone(), kPixelsPerMetre300, kPixelsPerMetre300}; }

// The page as the scanner's bitmap: info header and rows bottom-up in BGR, padded to 4 bytes.
std::vector<std::uint8_t> packedDib(const imaging::RgbImage& page) {
  const std::size_t rowBytes = (std::size_t(page.width()) * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> dib(40 + rowBytes * std::size_t(page.height()));
  const auto put = [&](std::size_t at, std::uint32_t value) { std::memcpy(&dib[at], &value, 4); };
  put(0, 40);
  put(4, std::uint32_t(page.width()));
  put(8, std::uint32_t(page.height()));
  dib[12] = 1;
  dib[14] = 24;
  put(24, kPixelsPerMetre300);
  put(28, kPixelsPerMetre300);
  for (int y = 0; y < page.height(); ++y) {
    capture::swapRedAndBlue(page.row(y), &dib[40 + rowBytes * std::size_t(page.height() - 1 - y)],
                            page.width());
  }
  return dib;
}

void PlainJpegEncode(benchmark::State& state) {
  const imaging::RgbImage& page = a4Page();
  for (auto _ : state) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(page.width());
    cinfo.image_height = JDIMENSION(page.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row = const_cast<JSAMPROW>(page.row(int(cinfo.next_scanline)));
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    benchmark::DoNotOptimize(size);
  }
}

fs::path freshFolder() {
  const fs::path folder =
      fs::temp_directory_path() / ("omr-capture-bench-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

capture::PageOptions jpegOptions(const fs::path& folder) {
  capture::PageOptions options;
  options.naming.folder = folder;
  options.naming.prefix = "page";
  options.jpegQuality = kQuality;
  return options;
}

void SavePage(benchmark::State& state) {
  const fs::path folder = freshFolder();
  capture::PageOptions options = jpegOptions(folder);
  for (auto _ : state) {
    state.PauseTiming();
    capture::DibPage page = dibPage();  // the page as it arrives, not counted
    state.ResumeTiming();
    auto saved = capture::savePage(std::move(page), options, {});
    state.PauseTiming();
    if (!saved.error.empty()) state.SkipWithError(saved.error.c_str());
    fs::remove(saved.file);
    state.ResumeTiming();
  }
  fs::remove_all(folder);
}

void SavePageFromDib(benchmark::State& state) {
  const fs::path folder = freshFolder();
  const std::vector<std::uint8_t> dib = packedDib(a4Page());
  capture::PageOptions options = jpegOptions(folder);
  for (auto _ : state) {
    auto page = capture::decodeDib(dib);
    auto saved = capture::savePage(std::move(*page), options, {});
    state.PauseTiming();
    fs::remove(saved.file);
    state.ResumeTiming();
  }
  fs::remove_all(folder);
}

void PageCopy(benchmark::State& state) {
  const capture::PackedBgr in = capture::toPackedBgr(a4Page().view());
  capture::PackedBgr out(in.width, in.height);
  for (auto _ : state) {
    std::memcpy(out.bytes.data(), in.bytes.data(), in.bytes.size());
    benchmark::ClobberMemory();
  }
}

void Effect(benchmark::State& state) {
  const int effect = int(state.range(0));
  const capture::PackedBgr in = capture::toPackedBgr(a4Page().view());
  capture::PackedBgr out(in.width, in.height);
  state.SetLabel(capture::kEffectNames[std::size_t(effect)]);
  for (auto _ : state) {
    capture::applyEffect(effect, in, out, capture::kDefaultEffectParameter);
    benchmark::ClobberMemory();
  }
}

// A folder of `count` copies of the page as 300-dpi JPEG files, made once.
const fs::path& feederFolder(int count) {
  static const fs::path folder = [count] {
    const fs::path made =
        fs::temp_directory_path() / ("omr-capture-feeder-" + std::to_string(::getpid()));
    fs::create_directories(made);
    auto bytes = imaging::encodeJpeg(a4Page().view(), 90, kDpi, kDpi);
    const std::string content(bytes->begin(), bytes->end());
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "sheet%03d.jpg", i);
      std::FILE* file = std::fopen((made / name).c_str(), "wb");
      std::fwrite(content.data(), 1, content.size(), file);
      std::fclose(file);
    }
    return made;
  }();
  return folder;
}

// One feeder run through the real source manager; `save` decides what happens to each page.
void feederRun(benchmark::State& state, bool save) {
  const int count = int(state.range(0));
  ::setenv("OMR_TWAIN_FOLDER", feederFolder(count).c_str(), 1);
  ::setenv("OMR_REGISTRY_FILE", (feederFolder(count) / "registry").c_str(), 1);
  const fs::path folder = freshFolder();
  capture::PageOptions options = jpegOptions(folder);
  int pages = 0;
  for (auto _ : state) {
    capture::testing::RecordingWindow window;
    capture::TwainSession session(window, SOURCE_MANAGER);
    window.session = &session;
    window.takePage = [&](capture::DibPage&& page) {
      ++pages;
      if (save) capture::savePage(std::move(page), options, {});
    };
    if (!session.TwAcquire(false, 3)) state.SkipWithError("the folder feeder did not start");
    window.runEvents();
    state.PauseTiming();
    fs::remove_all(folder);
    fs::create_directories(folder);
    state.ResumeTiming();
  }
  state.counters["pages"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
  fs::remove_all(folder);
}

void FeederArrivals(benchmark::State& state) { feederRun(state, false); }
void FeederRun(benchmark::State& state) { feederRun(state, true); }

}  // namespace

BENCHMARK(FeederArrivals)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FeederRun)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainJpegEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(SavePage)->Unit(benchmark::kMillisecond);
BENCHMARK(SavePageFromDib)->Unit(benchmark::kMillisecond);
BENCHMARK(PageCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(Effect)->DenseRange(0, capture::kEffectCount - 1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
