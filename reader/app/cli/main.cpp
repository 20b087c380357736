// omrex-cli: the reading program without windows, for scripts and large batches.
//
//   omrex-cli read --layout FRONT.ini [--layout2 BACK.ini] [--cutouts DIR] [--debug] [--jobs N]
//                  [--set NAME=VALUE]... [--overwrite] --out BASE IMAGE_OR_FOLDER...

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "CliArguments.h"
#include "CliPrompts.h"
#include "omr/platform/Registry.h"
#include "omr/reader/BatchRun.h"
#include "omr/reader/LocalEngine.h"
#include "omr/reader/ReadingFile.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/SettingsStore.h"

namespace {

using namespace omr::reader;
namespace fs = std::filesystem;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitRefused = 2;

void usage() {
  std::fprintf(stderr,
               "usage: omrex-cli read --layout FRONT.ini [--layout2 BACK.ini] [--cutouts DIR] [--debug]\n"
               "                      [--jobs N] [--set NAME=VALUE]... [--overwrite] --out BASE\n"
               "                      IMAGE_OR_FOLDER...\n");
}

fs::path programFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path() : self.parent_path();
}

Settings settingsFor(const cli::ReadArguments& args, const std::vector<std::string>& files) {
  Settings settings;
  omr::platform::RegistryStore store;
  (void)loadSettings(settings, store, programFolder());
  for (const auto& [name, value] : args.settings) settings.setText(name, value);
  settings.setText(setting::kIniFile, args.layout);
  settings.setText(setting::kIniFile2, args.layout2);
  std::string source;
  for (const std::string& file : files) source += file + "\r\n";
  settings.setText(setting::kTxtSource, source);
  return settings;
}

struct Summary {
  int sheets = 0;
  int unreadable = 0;
  int doubtful = 0;
};

Summary summarise(const ResultTables& tables) {
  Summary summary;
  const TextGrid& grid = tables.grid;
  for (int row = kFirstSheetRow; row < grid.rows(); ++row) {
    ++summary.sheets;
    if (tables.reliGrid.text(row, 1) == "-1") {
      ++summary.unreadable;
      continue;
    }
    for (int col = 1; col <= lastAnswerColumn(grid); ++col) {
      summary.doubtful += grid.color(row, col) == QbColor::LightRed;
    }
  }
  return summary;
}

int read(const cli::ReadArguments& args) {
  const std::vector<std::string> files = cli::expandInputs(args.inputs);
  Settings settings = settingsFor(args, files);
  cli::CliPrompts prompts(args.cutOutFolder, ::isatty(STDERR_FILENO) != 0);

  const fs::path output = args.outBase + std::string(kReadingFileSuffix);
  if (fs::exists(output) && !args.overwrite) {
    prompts.showMessage(output.string() + "\r\nは既に存在します。上書きしますか？", "", MessageIcon::Warning,
                        MessageButtons::YesNo);
    return kExitRefused;
  }

  const int jobs = args.jobs > 0 ? args.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::unique_ptr<ReadingEngine> engine;
  std::unique_ptr<ImageSource> images;
  if (jobs == 1) {
    engine = createLocalEngine();
    images = sequentialImageSource(*engine);
  } else {
    images = parallelImageSource(jobs, createLocalEngine, args.cutOutFolder.value_or(""));
  }

  ResultTables tables;
  MainWindowState window;
  window.chkDebug = args.debug;
  RunWideState run;
  const int total = static_cast<int>(files.size());
  BatchRunContext context{prompts, settings, tables, window, run, *images, {}, [&] { prompts.imageStarted(total); }};
  const RunOutcome outcome = convert_start(context, false);
  prompts.finishProgress();
  if (outcome == RunOutcome::NotStarted) return kExitRefused;
  if (outcome != RunOutcome::Completed) return kExitFailed;

  const omr::platform::Status written = writeReadingFile(output, tables);
  if (!written) {
    std::fprintf(stderr, "%s\n", written.error().message.c_str());
    return kExitFailed;
  }
  const Summary summary = summarise(tables);
  std::printf("%d sheets read, %d unreadable, %d doubtful cells -> %s\n", summary.sheets, summary.unreadable,
              summary.doubtful, output.c_str());
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args.front() != "read") {
    usage();
    return kExitRefused;
  }
  std::string error;
  const auto readArgs = cli::parseReadArguments({args.begin() + 1, args.end()}, error);
  if (!readArgs) {
    std::fprintf(stderr, "omrex-cli: %s\n", error.c_str());
    usage();
    return kExitRefused;
  }
  return read(*readArgs);
}
