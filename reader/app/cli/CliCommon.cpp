/*
 * Turns the command line's output options into saved result files, in two phases around the
 * reading work. Before any work, checkOutputsFirst refuses a BASE that names a folder or lies in a
 * missing folder, and a --key that cannot be read. It then answers the save dialog with BASE +
 * ".csv" and lets chooseSaveTarget settle the target for the files asked for. After the work,
 * importKey brings the key rows into the tables. writeResultFiles then writes the reading file,
 * score, per-answer and settings files in that order, stopping at the first failure. Each step
 * reports through the kExit codes and prints every file written.
 */
#include "CliCommon.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "omr/platform/DataFolder.h"
#include "omr/platform/Files.h"
#include "omr/platform/Registry.h"
#include "omr/reader/ConfirmOverwrite.h"
#include "omr/reader/InputRowsImport.h"
#include "omr/reader/ResultSaving.h"
#include "omr/reader/SaveTarget.h"
#include "omr/reader/SettingsStore.h"

namespace omr::reader::cli {
namespace {

namespace fs = std::filesystem;

// The reading file is always first and the others follow in writeFiles' order; for example,
// --score with a count of 5 gives Reading, Score, PerAnswer.
std::vector<ResultFile> filesAskedFor(const OutputOptions& output) {
  std::vector<ResultFile> files{ResultFile::Reading};
  if (output.score) files.push_back(ResultFile::Score);
  if (output.countMax) files.push_back(ResultFile::PerAnswer);
  if (output.exportSettings) files.push_back(ResultFile::Settings);
  return files;
}

// A file that was to be new and exists now was saved meanwhile by someone else: it is refused
// as the overwrite question refuses it.
int failed(const platform::Error& error, const SaveTarget& target, ResultFile file, CliPrompts& prompts) {
  // The non-throwing exists is used, so a path whose status cannot be read counts as absent and
  // the plain save error is reported.
  std::error_code missing;
  // If the overwrite question is answered Yes here, the code falls through and reports the save
  // error as a failure rather than a refusal.
  if (target.mustBeNew(file) && fs::exists(target.fileFor(file), missing) &&
      !confirmOverwrite(prompts, target.fileFor(file).string())) {
    return kExitRefused;
  }
  std::fprintf(stderr, "%s\n", error.message.c_str());
  return kExitFailed;
}

void announce(const SaveTarget& target, ResultFile file) {
  std::printf("wrote %s\n", target.fileFor(file).c_str());
}

int written(const platform::Status& status, const SaveTarget& target, ResultFile file, CliPrompts& prompts) {
  if (!status) return failed(status.error(), target, file, prompts);
  announce(target, file);
  return kExitOk;
}

// "--out dir/" would write hidden files named only by their suffix into dir.
bool namesAFolder(const std::string& base) {
  std::error_code error;
  const fs::path path(base);
  // For example "out/" ends in a slash, "out/." has filename ".", and "results" is an existing
  // folder; all three are folders. A status error from is_directory gives false.
  return base.ends_with('/') || path.filename() == "." || path.filename() == ".." || fs::is_directory(path, error);
}

void printTotals(const ResultTables& tables, const std::vector<SheetScore>& sheets) {
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    // The sheet's name is read from column 0 of grid row kFirstSheetRow + i, so the scores must
    // come in grid row order.
    const std::string& name = tables.grid.text(kFirstSheetRow + static_cast<int>(i), 0);
    std::printf("  %s: %lld\n", name.c_str(), sheets[i].total);
  }
}

int writeFiles(const SaveTarget& target, ResultTables& tables, const Settings& settings,
               CliPrompts& prompts, const OutputOptions& output, SavedResults* scored) {
  // The reading file goes first; if it fails, none of the other files is attempted.
  const platform::Status reading = saveReadingFile(target, tables, settings, prompts);
  if (const int code = written(reading, target, ResultFile::Reading, prompts); code != kExitOk) return code;
  if (output.score) {
    const auto scores = saveScoreFile(target, tables, settings, prompts);
    if (!scores) return failed(scores.error(), target, ResultFile::Score, prompts);
    announce(target, ResultFile::Score);
    printTotals(tables, *scores);
    // The target and scores are kept for afterSaving, which builds the return images from them.
    if (scored) *scored = SavedResults{target, *scores};
  }
  if (output.countMax) {
    // The --count value is passed as the number of numbered answers in the per-answer file.
    const platform::Status perAnswer = savePerAnswerFile(target, tables, settings, *output.countMax);
    if (const int code = written(perAnswer, target, ResultFile::PerAnswer, prompts); code != kExitOk) return code;
  }
  if (output.exportSettings) {
    const platform::Status settingsFile = saveSettingsFile(target, tables, settings);
    if (const int code = written(settingsFile, target, ResultFile::Settings, prompts); code != kExitOk) return code;
  }
  return kExitOk;
}

}  // namespace

Settings loadCliSettings(const SettingAssignments& assignments) {
  Settings settings;
  platform::RegistryStore store;
  (void)loadSettings(settings, store, platform::programDataFolder());
  for (const auto& [name, value] : assignments) settings.setText(name, value);
  return settings;
}

int importKey(ResultTables& tables, const Settings& settings, CliPrompts& prompts,
              const OutputOptions& output) {
  // Without --key there is nothing to import, and the run goes on.
  if (!output.keyFile) return kExitOk;
  const std::string& key = *output.keyFile;
  const ImportResult imported = importInputRowsFrom(tables, settings, prompts, key);
  switch (imported.outcome) {
    case ImportOutcome::Imported:
      // An import that succeeds but fills no row is refused, since the file held no key, points or
      // rules line where one was expected.
      if (imported.rowsFilled > 0) return kExitOk;
      std::fprintf(stderr, "%s: no answer key, points or rules line in its place (written transposed?)\n",
                   key.c_str());
      return kExitRefused;
    case ImportOutcome::Unreadable:
      std::fprintf(stderr, "%s: cannot be read\n", key.c_str());
      return kExitRefused;
    case ImportOutcome::NotResultFile:
      std::fprintf(stderr, "%s: not a result file (its first line does not begin with 列番号)\n", key.c_str());
      return kExitRefused;
    case ImportOutcome::Refused:
    case ImportOutcome::Cancelled:
      return kExitRefused;  // the reason is told already
  }
  // Reached only for a value outside the listed outcomes.
  return kExitRefused;
}

ChosenTarget checkOutputsFirst(ResultTables& tables, CliPrompts& prompts, const OutputOptions& output) {
  if (namesAFolder(output.outBase)) {
    std::fprintf(stderr, "--out %s: names a folder; BASE is the start of the result files' names\n",
                 output.outBase.c_str());
    return {std::nullopt, kExitRefused};
  }
  // For "out/class1" the folder is "out"; for a bare "class1" it is empty, meaning the current
  // folder, which is not checked.
  const fs::path folder = fs::path(output.outBase).parent_path();
  std::error_code error;
  if (!folder.empty() && !fs::is_directory(folder, error)) {
    std::fprintf(stderr, "--out %s: no such folder %s\n", output.outBase.c_str(), folder.c_str());
    return {std::nullopt, kExitRefused};
  }
  // The key file is read now, so a bad key is refused before any scan is read, not after.
  if (output.keyFile && platform::readFileBytes(*output.keyFile).outcome != platform::ReadOutcome::Read) {
    std::fprintf(stderr, "%s: cannot be read\n", output.keyFile->c_str());
    return {std::nullopt, kExitRefused};
  }
  // For example, --out out/class1 makes every save dialog answer "out/class1.csv".
  prompts.setFileToSave(output.outBase + "." + std::string(kCsvExtension));
  // This must come before chooseSaveTarget so that the overwrite questions it asks are answered
  // Yes.
  if (output.overwrite) prompts.answerYesTo(kOverwriteQuestion);
  std::optional<SaveTarget> target = chooseSaveTarget(tables, prompts, filesAskedFor(output));
  if (!target) return {std::nullopt, kExitRefused};
  if (output.overwrite) target->newFiles.clear();  // whatever is there by then may be replaced
  return {target, kExitOk};
}

int writeResultFiles(const SaveTarget& target, ResultTables& tables, const Settings& settings, CliPrompts& prompts,
                     const OutputOptions& output, SavedResults* scored) {
  // The tables carry the chosen base name into the saving calls that follow.
  tables.txtDest = target.baseName;
  return writeFiles(target, tables, settings, prompts, output, scored);
}

}  // namespace omr::reader::cli
