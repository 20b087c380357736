/*
 * Runs the rescore command. It loads the settings and checks every output file before the reading
 * file is opened. The reading file is then either shown as it stands or, with --reread, read again
 * from the scans named on the command line. Afterwards a key may be imported, and the result files
 * are written. The opening gets its images from a sequential source over a local engine when one
 * is created, and otherwise from NoImages, which reads nothing.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "CliCommon.h"
#include "Commands.h"
#include "omr/reader/ImageSource.h"
#include "omr/reader/LocalEngine.h"
#include "omr/reader/ReadingFileOpening.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader::cli {
namespace {

namespace fs = std::filesystem;

// Showing a reading file reads no image.
class NoImages final : public ImageSource {
 public:
  EngineReading read(const ImageJob&, const ImageCallbacks&) override {
    EngineReading reading;
    // Every call returns status -2 with no reading, so opening a file without --reread never
    // obtains an image.
    reading.status = -2;
    return reading;
  }
};

std::string scanFolderOf(const RescoreArguments& args) {
  // --images takes precedence; otherwise the scans are looked for beside the reading file, and "."
  // is used when its path has no folder part (e.g. "a.csv").
  if (args.imagesFolder) return *args.imagesFolder;
  const fs::path folder = fs::path(args.readingFile).parent_path();
  return folder.empty() ? "." : folder.string();
}

// The scans named on the command line, one a line, as the main window lists them.
std::string imageListOf(const RescoreArguments& args) {
  std::string list;
  // Each name is followed by CR LF. With no --reread inputs the list is empty, and that empty list
  // is what makes the opening only show the file.
  for (const std::string& file : expandInputs(args.rereadInputs)) list += file + "\r\n";
  return list;
}

int refusedToOpen(const RescoreArguments& args, OpenedAs openedAs) {
  if (openedAs == OpenedAs::Unreadable) std::fprintf(stderr, "%s: cannot be read\n", args.readingFile.c_str());
  if (openedAs == OpenedAs::NotReadingFile) {
    std::fprintf(stderr, "%s: not a reading file (its first line does not begin with 列番号)\n",
                 args.readingFile.c_str());
  }
  // Any outcome other than the expected one refuses, whether or not a message was printed above.
  return kExitRefused;
}

}  // namespace

int runRescore(const RescoreArguments& args) {
  Settings settings = loadCliSettings(args.settings);
  if (args.layout) settings.setText(setting::kIniFile, *args.layout);
  // Without --reread no image list: the file is shown, not read again.
  settings.setText(setting::kTxtSource, imageListOf(args));
  CliPrompts prompts(scanFolderOf(args), false);
  ResultTables tables;
  // The outputs are checked before the reading file is opened, so an existing result file stops
  // the command before anything is read.
  const ChosenTarget chosen = checkOutputsFirst(tables, prompts, args.output);
  if (!chosen.target) return chosen.refusal;

  NoImages noImages;
  const std::unique_ptr<ReadingEngine> engine = args.reread ? createLocalEngine() : nullptr;
  const std::unique_ptr<ImageSource> scans = engine ? sequentialImageSource(*engine) : nullptr;
  // The cast gives both branches the base type, so that images can refer to either the engine's
  // source or the local NoImages.
  ImageSource& images = scans ? *scans : static_cast<ImageSource&>(noImages);
  MainWindowState window;
  RunWideState run;
  BatchRunContext context{prompts, settings, tables, window, run, images, {}, {}};
  const OpenOutcome opened = openReadingCsvFile(context, args.readingFile);
  // The outcome must match the mode that was asked for: --reread needs ReadAgain, and a plain
  // rescore needs ShownOnly; any other outcome is refused.
  if (opened.openedAs != (args.reread ? OpenedAs::ReadAgain : OpenedAs::ShownOnly))
    return refusedToOpen(args, opened.openedAs);
  // A reread that never started is refused (kExitRefused); one that started but did not complete
  // is reported as failed.
  if (args.reread && opened.run != RunOutcome::Completed)
    return opened.run == RunOutcome::NotStarted ? kExitRefused : kExitFailed;

  std::printf("%d sheets in %s\n", opened.sheets, args.readingFile.c_str());
  // A key import that does not succeed returns its own code at once, so no result file is written.
  if (const int imported = importKey(tables, settings, prompts, args.output); imported != kExitOk) return imported;
  return writeResultFiles(*chosen.target, tables, settings, prompts, args.output);
}

}  // namespace omr::reader::cli
