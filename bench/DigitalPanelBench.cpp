// Opening the digital scoring panel on a class of 200 against its floor. The cut-outs are the
// reading program's own: a few generated A4 sheets with two image areas at 300 dpi are read
// once with cut-outs, and their cut-outs stand in for 200 sheets (every file decodes alike).
//   DecodeOneScreen   decoding the cut-outs that fit on one screen: the floor
//   OpenPanel         the panel (made once, as the program keeps it) reset after a run, filled
//                     for area 0 and painted
//   SwitchArea        the open panel switched to the other area and painted
//   DecodeAll         decoding all 200 cut-outs of an area: what a panel that is not lazy costs
// OpenPanel / DecodeOneScreen and SwitchArea / DecodeOneScreen should stay at or below 2. On a
// shared machine take the fastest of several repetitions (--benchmark_repetitions=8).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImageReader>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "omr/reader/BatchRun.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/ui/frmDigital.h"
#include "omr/sheetgen/Generator.h"
#include "omr/testing/TempDir.h"
#include "testing/ScriptedPrompts.h"

namespace {

namespace fs = std::filesystem;
using namespace omr::reader;

constexpr int kSheets = 200;
constexpr int kDistinctSheets = 4;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "cannot prepare the digital panel bench: %s\n", why.c_str());
  std::exit(1);
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

struct ClassOf200 {
  ClassOf200() {
    const fs::path scans = folder / "scans";
    const fs::path firstCut = folder / "read";
    fs::create_directories(scans);
    fs::create_directories(firstCut);
    fs::create_directories(cutOuts);
    for (int k = 1; k <= kDistinctSheets; ++k) {
      omr::sheetgen::GeneratorOptions options;
      options.sheet.questions = 20;
      options.sheet.dpi = 300;
      options.sheet.imageAreas = true;  // a name box and a free-answer box
      options.seed = static_cast<std::uint32_t>(k);
      options.outDir = scans;
      options.name = "g" + std::to_string(k);
      const auto written = omr::sheetgen::writeSheetFiles(options);
      if (!written) fail(written.error().message);
      // One design for all: the layout goes beside the scans' folder, not among the scans.
      fs::rename(written->layout, folder / "layout.ini");
      fs::remove(written->expected);
    }
    const std::string command = std::string(OMREX_CLI) + " read --layout " + quoted(folder / "layout.ini") +
                                " --cutouts " + quoted(firstCut) + " --out " + quoted(folder / "out") + " " +
                                quoted(scans) + " > /dev/null";
    if (std::system(command.c_str()) != 0) fail("the reading with cut-outs failed");
    for (int k = 1; k <= kSheets; ++k) {
      const std::string source = "g" + std::to_string((k - 1) % kDistinctSheets + 1);
      for (const char* area : {"_000.jpg", "_001.jpg"}) {
        fs::copy_file(firstCut / (source + area), cutOuts / ("p" + std::to_string(k) + area));
      }
      run.inputFiles.push_back((scans / ("p" + std::to_string(k) + ".jpg")).string());
    }
    run.inputFileCount = kSheets;
    run.cutOutFolder = cutOuts.string();
    run.digitalComboEntries = {"デ1", "デ2"};
    tables.grid = TextGrid(kFirstSheetRow + kSheets, 3);
    tables.grid.setText(kHeaderRow, 1, "デ1");
    tables.grid.setText(kHeaderRow, 2, "デ2");
  }

  QString cutOut(int sheet, int area) const {
    return QString::fromStdString((cutOuts / ("p" + std::to_string(sheet) + "_00" + std::to_string(area) + ".jpg")).string());
  }

  omr::testing::TempDir folder;
  fs::path cutOuts = folder / "cut";
  RunWideState run;
  ResultTables tables;
  testing::ScriptedPrompts prompts;
};

ClassOf200& theClass() {
  static ClassOf200 fixture;
  return fixture;
}

std::unique_ptr<ui::frmDigital> openPanel(ClassOf200& c) {
  auto panel = std::make_unique<ui::frmDigital>(c.tables, c.run, c.prompts);
  panel->initGrid(c.run.cutOutFolder);
  panel->showPanel();
  panel->grab();  // paints the rows in view, decoding their cut-outs
  return panel;
}

// How many cut-outs the open panel decoded: the rows on one screen.
int rowsOnOneScreen() {
  static const int rows = openPanel(theClass())->pictures().decodedCount();
  return rows;
}

void decode(const QString& path) {
  QImageReader reader(path);
  benchmark::DoNotOptimize(QPixmap::fromImage(reader.read()));
}

void DecodeOneScreen(benchmark::State& state) {
  ClassOf200& c = theClass();
  const int rows = rowsOnOneScreen();
  for (auto _ : state) {
    for (int k = 1; k <= rows; ++k) decode(c.cutOut(k, 0));
  }
  state.counters["cut-outs"] = rows;
}

void DecodeAll(benchmark::State& state) {
  ClassOf200& c = theClass();
  for (auto _ : state) {
    for (int k = 1; k <= kSheets; ++k) decode(c.cutOut(k, 0));
  }
  state.counters["cut-outs"] = kSheets;
}

void OpenPanel(benchmark::State& state) {
  ClassOf200& c = theClass();
  auto panel = openPanel(c);
  for (auto _ : state) {
    panel->initGrid(c.run.cutOutFolder);
    panel->showPanel();
    panel->grab();
  }
  state.counters["cut-outs"] = panel->pictures().decodedCount();
}

void SwitchArea(benchmark::State& state) {
  ClassOf200& c = theClass();
  auto panel = openPanel(c);
  const int opening = panel->pictures().decodedCount();
  int area = 0;
  for (auto _ : state) {
    area = 1 - area;
    panel->ShowGrid(area);
    panel->grab();
  }
  // Per switch: one screen of the other area the first time, nothing once both are decoded.
  state.counters["cut-outs"] = benchmark::Counter(panel->pictures().decodedCount() - opening,
                                                  benchmark::Counter::kAvgIterations);
}

BENCHMARK(DecodeOneScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(SwitchArea)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeAll)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});  // "raise()" notes
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
