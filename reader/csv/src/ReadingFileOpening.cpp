/*
 * Loads a saved reading file into the result table, then either shows it as it stands or starts a
 * run that reads the images again. openReadingCsv asks for the file; openReadingCsvFile checks the
 * layout file, parses the bytes, calls initMarks with both layout files and loads the table. The
 * txtSource image list decides the path: an empty list leads to showOnly, which rebuilds the
 * run-wide state from the table's sheet rows, and any other list records the file and starts a run
 * in reuse mode.
 */
#include "omr/reader/ReadingFileOpening.h"

#include "omr/platform/Files.h"
#include "omr/reader/Colouring.h"
#include "omr/reader/InputList.h"
#include "omr/reader/LayoutFileCheck.h"
#include "omr/reader/PathNames.h"
#include "omr/reader/ReadingCsv.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader {
namespace {

LayoutFiles layoutFilesOf(const Settings& settings) {
  return {settings.text(setting::kIniFile), settings.text(setting::kIniFile2)};
}

// Each path is the chosen folder with a trailing backslash, followed by column 0 of a sheet row;
// for example, "scans" and "a.jpg" give "scans\a.jpg". A cancelled or empty folder leaves the bare
// names.
std::vector<std::string> imagesIn(const std::optional<std::string>& folder, const TextGrid& grid) {
  const std::string prefix = folder && !folder->empty() ? withTrailingBackslash(*folder) : "";
  std::vector<std::string> files;
  for (int row = kFirstSheetRow; row < grid.rows(); ++row) files.push_back(prefix + grid.text(row, 0));
  return files;
}

void showOnly(BatchRunContext& c, int sheets) {
  RunWideState& run = c.run;
  run.inputFileCount = sheets;
  run.inputFiles = imagesIn(c.prompts.chooseFolder(kScanFolderQuestion, ""), c.tables.grid);
  run.outputStems = outputStemsOf(run.inputFiles);
  run.twoSided = false;
  // Offsets are zero, one per image, and the run is one-sided, because the loaded table carries no
  // measurement of its own.
  run.zeroOffsetX.assign(run.inputFiles.size(), 0);
  run.zeroOffsetY.assign(run.inputFiles.size(), 0);
  (void)paintColor(c.tables, c.settings, c.prompts);  // an invalid threshold is on the message line
  // Re-reading with the thresholds must find these readings, not those of an earlier run.
  c.tables.saveGrid = c.tables.grid;
  c.tables.saveReliGrid = c.tables.reliGrid;
  c.tables.saved = true;
  // Converting stays available, and stopping is off, since no run is going.
  c.window.cmdConvertEnabled = true;
  c.window.cmdStopEnabled = false;
  c.prompts.setStatus(StatusLine::Main, "処理完了: " + std::to_string(sheets) + "件");
  c.prompts.beep();
  c.window.resultPanelVisible = true;
  c.window.gridCursorRow = kAggregationRow;
  c.window.gridCursorCol = 1;
}

}  // namespace

OpenOutcome openReadingCsvFile(BatchRunContext& context, const std::filesystem::path& file) {
  if (const auto problem = layoutFileProblem(context.settings)) {
    context.prompts.warn(*problem);
    return {OpenedAs::Refused};
  }
  const platform::FileBytes read = platform::readFileBytes(file);
  if (read.outcome != platform::ReadOutcome::Read) return {OpenedAs::Unreadable};
  const std::optional<ReadingCsv> csv = parseReadingCsv(read.bytes);
  // Up to here the table is untouched; the steps below change it.
  if (!csv) return {OpenedAs::NotReadingFile};

  initMarks(context.tables, context.prompts, layoutFilesOf(context.settings));
  const LoadedReading loaded = loadReadingCsv(context.tables, context.settings, *csv);
  if (loaded.cut) context.prompts.warn(kTableCutMessage);
  // A list of nothing but line breaks names no image either.
  if (splitImageList(context.settings.text(setting::kTxtSource)).empty()) {
    showOnly(context, loaded.sheets);
    return {OpenedAs::ShownOnly, loaded.sheets};
  }
  context.window.openCsvFile = file.string();
  // The run starts only after the table is loaded, and its outcome is returned together with the
  // sheet count.
  return {OpenedAs::ReadAgain, loaded.sheets, convert_start(context, true)};
}

OpenOutcome openReadingCsv(BatchRunContext& context) {
  if (const auto problem = layoutFileProblem(context.settings)) {
    context.prompts.warn(*problem);
    return {OpenedAs::Refused};
  }
  const std::vector<FileFilter> filters{{std::string(kOpenReadingFilterDescription), {"csv"}}};
  const std::vector<std::string> chosen =
      context.prompts.chooseFilesToOpen(kOpenReadingDialogTitle, filters, "", false);
  // Only the first chosen path is opened; an empty choice means the dialog was cancelled.
  if (chosen.empty()) return {OpenedAs::Cancelled};
  return openReadingCsvFile(context, chosen.front());
}

}  // namespace omr::reader
