/*
 * runRead does everything the read subcommand needs, in a fixed order. It expands the inputs into
 * files and builds the settings from them. It checks the inputs and outputs before reading any
 * image, so a refusal wastes no reading. It then runs the batch and prints its summary, imports
 * --key, and takes the first sheets as key or points. Finally it writes the result files, and only
 * after that makes the return images and renamed copies. A run that never started exits Refused;
 * any other incomplete run exits Failed.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "AfterSaving.h"
#include "CliCommon.h"
#include "ReadSummary.h"
#include "Commands.h"
#include "omr/reader/BatchRun.h"
#include "omr/reader/FirstSheet.h"
#include "omr/reader/InputList.h"
#include "omr/reader/LocalEngine.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader::cli {
namespace {

Settings settingsFor(const ReadArguments& args, const std::vector<std::string>& files) {
  Settings settings = loadCliSettings(args.settings);
  settings.setText(setting::kIniFile, args.layout);
  settings.setText(setting::kIniFile2, args.layout2);
  std::string source;
  // Each file is followed by CR LF, the form the image list text is kept in.
  for (const std::string& file : files) source += file + "\r\n";
  settings.setText(setting::kTxtSource, source);
  // Asking for return images turns on the feedback setting.
  if (args.returnImages) settings.setText(setting::kChkFeedbackValid, "1");
  return settings;
}

std::unique_ptr<ImageSource> imageSourceFor(const ReadArguments& args, std::unique_ptr<ReadingEngine>& engine) {
  // A jobs value of 0 means one per core; hardware_concurrency may report 0, so at least 1 is
  // used. On 8 cores that gives 8 and the parallel source.
  const int jobs = args.jobs > 0 ? args.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (jobs > 1) return parallelImageSource(jobs, createLocalEngine, args.cutOutFolder.value_or(""));
  // With one job, the engine is created here and kept by the caller, because the sequential source
  // uses it by reference. In runRead it is declared before the source, so it outlives it.
  engine = createLocalEngine();
  return sequentialImageSource(*engine);
}

// The first sheet row, then the next, taken as answer key and points as the options ask.
void takeFirstSheets(const ReadArguments& args, ResultTables& tables, RunWideState& run, CliPrompts& prompts) {
  const auto take = [&](FirstSheetRole role, std::string_view question) {
    // The question is registered first, so the one takeFirstSheetAs asks is answered Yes.
    prompts.answerYesTo(question);
    takeFirstSheetAs(role, tables, prompts, run.inputFiles, run.twoSided, {});
    // The count is refreshed from inputFiles after each take.
    run.inputFileCount = static_cast<int>(run.inputFiles.size());
  };
  if (args.answerSheetFirst) take(FirstSheetRole::AnswerKey, kTakeAnswerKeyQuestion);
  // The key is taken before the points, so with both options the points come from the sheet that
  // is first once the key has been taken.
  if (args.pointsSheetFirst) take(FirstSheetRole::Points, kTakePointsQuestion);
}

// The return images, then the copies under new names: of the scans into the --rename-to folder,
// and of the return images into a folder there named like theirs.
int afterSaving(const ReadArguments& args, const FinishedRun& finished, const SavedResults& scored) {
  ReturnImagesMade made;
  if (args.returnImages) {
    if (const int code = writeReturnImages(finished, scored, made); code != kExitOk) return code;
  }
  if (!args.rename) return kExitOk;
  const RenameArguments& rename = *args.rename;
  // The scans are copied first; if that fails, or there are no return images, its code is the
  // result.
  if (const int code = copyUnderNewNames(finished, rename, finished.run.inputFiles, false, rename.folder);
      code != kExitOk || !args.returnImages) {
    return code;
  }
  // For example, a rename folder "renamed" and return images in "out/returns" give
  // "renamed/returns".
  const std::string returnFolder = (std::filesystem::path(rename.folder) / made.folder.filename()).string();
  return copyUnderNewNames(finished, rename, made.images, true, returnFolder);
}

// What the batch run does not check itself: the cut-out folder, and the names as listed (the
// image list would lose a blank at either end of one).
int checkInputsFirst(const ReadArguments& args, const std::vector<std::string>& files, CliPrompts& prompts) {
  std::error_code error;
  // An error from is_directory counts as no such folder.
  if (args.cutOutFolder && !std::filesystem::is_directory(*args.cutOutFolder, error)) {
    std::fprintf(stderr, "--cutouts %s: no such folder\n", args.cutOutFolder->c_str());
    return kExitRefused;
  }
  if (const auto problem = checkFileNames(files)) {
    prompts.warn(problem->message);
    return kExitRefused;
  }
  return kExitOk;
}

}  // namespace

int runRead(const ReadArguments& args) {
  const std::vector<std::string> files = expandInputs(args.inputs);
  Settings settings = settingsFor(args, files);
  // The progress line is shown only when stderr is a terminal.
  CliPrompts prompts(args.cutOutFolder, ::isatty(STDERR_FILENO) != 0);
  ResultTables tables;
  if (const int code = checkInputsFirst(args, files, prompts); code != kExitOk) return code;
  const ChosenTarget chosen = checkOutputsFirst(tables, prompts, args.output);
  if (!chosen.target) return chosen.refusal;

  std::unique_ptr<ReadingEngine> engine;
  const std::unique_ptr<ImageSource> images = imageSourceFor(args, engine);
  MainWindowState window;
  window.chkDebug = args.debug;
  window.pagesOutputBase = args.output.outBase;
  RunWideState run;
  // The count known once multi-page inputs have been split into their pages.
  BatchRunContext context{prompts, settings, tables, window, run, *images, {}, [&] { prompts.imageStarted(run.inputFileCount); }};
  const RunOutcome outcome = convert_start(context, false);
  prompts.finishProgress();
  // A run that never started counts as refused input; any other incomplete run counts as failed
  // work.
  if (outcome == RunOutcome::NotStarted) return kExitRefused;
  if (outcome != RunOutcome::Completed) return kExitFailed;

  std::fputs(readSummary(tables).c_str(), stdout);
  std::fflush(stdout);
  // The key is imported after reading and before the first sheets are taken.
  if (const int imported = importKey(tables, settings, prompts, args.output); imported != kExitOk) return imported;
  takeFirstSheets(args, tables, run, prompts);
  SavedResults scored;
  if (const int saved = writeResultFiles(*chosen.target, tables, settings, prompts, args.output, &scored);
      saved != kExitOk) {
    return saved;
  }
  // Return images and copies are made only after every result file has been written.
  return afterSaving(args, FinishedRun{prompts, settings, tables, run}, scored);
}

}  // namespace omr::reader::cli
