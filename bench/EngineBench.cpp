// Engine speed against its floor. Each benchmark reads a generated A4 sheet (50 questions x 10
// choices) at 300 dpi and at 400 dpi (high resolution):
//   Decode/<dpi>       plain decode of the JPEG file: the floor of any reading
//   Run/<dpi>          the whole reading: decode, mark search, geometry, decisions
//   MarkSearch/<dpi>   the three mark searches of one attempt on the decoded page
//   MarkSearchBruteForce/<dpi>  the same by the defining count, for the speed-up ratio
//   RunWithCutOuts/<dpi>  the reading plus the cut-outs of the sheet's two image areas
//   RunWithDebugImage/<dpi>  the reading with the tinted debug image written
// Compare the times within one run: Run / Decode, MarkSearchBruteForce / MarkSearch,
// RunWithCutOuts / Run. On a shared machine take the fastest of several repetitions
// (--benchmark_repetitions=12): noise only ever adds time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "EngineState.h"
#include "MarkSearch.h"
#include "Run.h"
#include "omr/imaging/Decode.h"
#include "omr/sheetgen/Generator.h"

namespace {

namespace fs = std::filesystem;
using namespace omr;

struct BenchSheet {
  fs::path layout;
  fs::path image;
};

// Generated once per resolution into a temporary folder.
const BenchSheet& sheetAt(int dpi) {
  static std::map<int, BenchSheet> sheets;
  if (const auto it = sheets.find(dpi); it != sheets.end()) return it->second;
  sheetgen::GeneratorOptions options;
  options.sheet.questions = 50;
  options.sheet.choices = 10;
  options.sheet.dpi = dpi;
  options.sheet.imageAreas = true;  // a name box and a free-answer box, as on the sample
  options.scan.noise = 3;
  options.scan.shiftX = 7;
  options.scan.shiftY = -5;
  options.seed = 2026;
  options.quality = 90;
  options.outDir = fs::temp_directory_path() / ("omr-bench-" + std::to_string(::getpid()));
  options.name = "sheet" + std::to_string(dpi);
  fs::create_directories(options.outDir);
  auto written = sheetgen::writeSheetFiles(options);
  if (!written) {
    std::fprintf(stderr, "cannot generate the bench sheet: %s\n", written.error().message.c_str());
    std::exit(1);
  }
  return sheets[dpi] = BenchSheet{written->layout, written->image};
}

void Decode(benchmark::State& state) {
  const BenchSheet& sheet = sheetAt(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto image = imaging::decodeImageFile(sheet.image);
    benchmark::DoNotOptimize(image);
  }
}

enum class Outputs { None, CutOuts, DebugImage };

void runWith(benchmark::State& state, Outputs outputs) {
  const BenchSheet& sheet = sheetAt(static_cast<int>(state.range(0)));
  engine::EngineState engineState;
  engine::loadLayoutInto(engineState, sheet.layout.string());
  const fs::path folder = sheet.image.parent_path();
  if (outputs == Outputs::CutOuts) engineState.options.imageAreaBaseName = (folder / "cut").string();
  if (outputs == Outputs::DebugImage) engineState.options.debugFileName = (folder / "debug.jpg").string();
  int rotated = 0;
  for (auto _ : state) {
    if (engine::runSheet(engineState, sheet.image.string(), rotated) != 0) {
      state.SkipWithError("the sheet did not read");
      break;
    }
  }
}

void Run(benchmark::State& state) { runWith(state, Outputs::None); }
void RunWithCutOuts(benchmark::State& state) { runWith(state, Outputs::CutOuts); }
void RunWithDebugImage(benchmark::State& state) { runWith(state, Outputs::DebugImage); }

template <engine::FoundMark (*search)(const imaging::RgbView&, engine::Point,
                                      const engine::MarkSearchParams&)>
void searchThreeMarks(benchmark::State& state) {
  const int dpi = static_cast<int>(state.range(0));
  const BenchSheet& sheet = sheetAt(dpi);
  const engine::Layout layout = engine::loadLayout(sheet.layout);
  auto image = imaging::decodeImageFile(sheet.image);
  engine::MarkSearchParams params;
  params.radius = layout.zeroMarkRadius;
  params.darkBelow = layout.zeroMarkColorMin;
  params.highResolution = dpi >= 250;
  for (auto _ : state) {
    for (const engine::Point mark : layout.zeroMarks) {
      benchmark::DoNotOptimize(search(image->view(), mark, params));
    }
  }
}

void MarkSearch(benchmark::State& state) { searchThreeMarks<engine::searchMark>(state); }
void MarkSearchBruteForce(benchmark::State& state) {
  searchThreeMarks<engine::searchMarkBruteForce>(state);
}

BENCHMARK(Decode)->Arg(300)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(Run)->Arg(300)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(RunWithCutOuts)->Arg(300)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(RunWithDebugImage)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(MarkSearch)->Arg(300)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(MarkSearchBruteForce)->Arg(300)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
