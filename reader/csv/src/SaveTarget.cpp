/*
 * Derives the path of each result file from one chosen name and runs the save dialog with its
 * overwrite questions. chooseSaveTarget keeps the folder and stem of the chosen .csv name, then
 * for each file kind the command writes either records it as new or asks to overwrite it. The
 * newFiles list it fills later decides whether a file is created fresh or replaced. SaveProc,
 * SaveProcEachItem and ExportProc differ only in the file kinds they pass.
 */
#include "omr/reader/SaveTarget.h"

#include <algorithm>
#include <array>

#include "omr/reader/ConfirmOverwrite.h"
#include "omr/reader/PerAnswerFile.h"
#include "omr/reader/ReadingFile.h"
#include "omr/reader/ScoreFile.h"
#include "omr/reader/SettingsFile.h"

namespace omr::reader {

// Returns an empty suffix for a value outside the four enumerators.
std::string_view resultFileSuffix(ResultFile file) {
  switch (file) {
    case ResultFile::Reading: return kReadingFileSuffix;
    case ResultFile::Score: return kScoreFileSuffix;
    case ResultFile::PerAnswer: return kPerAnswerFileSuffix;
    case ResultFile::Settings: return kSettingsFileSuffix;
  }
  return {};
}

bool isTransposable(ResultFile file) { return file != ResultFile::PerAnswer; }

// Example: folder "/d" and base name "small" with the Reading suffix give "/d/small-読取値.csv"; with
// no folder the result is a bare relative name.
std::filesystem::path SaveTarget::fileFor(ResultFile file) const {
  const std::string name = baseName + std::string(resultFileSuffix(file));
  return folder.empty() ? std::filesystem::path(name) : folder / name;
}

bool SaveTarget::mustBeNew(ResultFile file) const {
  return std::find(newFiles.begin(), newFiles.end(), file) != newFiles.end();
}

// stem() drops only the last extension, so "small.csv" gives "small" and "a.b.csv" gives "a.b";
// newFiles starts empty.
SaveTarget saveTargetOf(const std::filesystem::path& chosen) {
  return SaveTarget{chosen.parent_path(), chosen.stem().string(), {}};
}

std::optional<SaveTarget> chooseSaveTarget(ResultTables& tables, UserPrompts& prompts,
                                           std::span<const ResultFile> files) {
  const std::vector<FileFilter> filters{{std::string(kCsvFilterDescription), {std::string(kCsvExtension)}}};
  const std::optional<std::string> chosen = prompts.chooseFileToSave("", filters, "");
  if (!chosen || chosen->empty()) return std::nullopt;
  SaveTarget target = saveTargetOf(*chosen);
  // The base name is stored as soon as a name is chosen, before any overwrite question, so a
  // refused question still leaves it set.
  tables.txtDest = target.baseName;
  for (const ResultFile file : files) {
    // exists() with an error code returns false on failure, so a file whose existence cannot be
    // checked is treated as new and later written with CreateNew.
    std::error_code error;
    if (!std::filesystem::exists(target.fileFor(file), error)) {
      target.newFiles.push_back(file);
    } else if (!confirmOverwrite(prompts, target.fileFor(file).string())) {
      return std::nullopt;
    }
  }
  return target;
}

std::optional<SaveTarget> SaveProc(ResultTables& tables, UserPrompts& prompts) {
  constexpr std::array files{ResultFile::Reading, ResultFile::Score};
  return chooseSaveTarget(tables, prompts, files);
}

std::optional<SaveTarget> SaveProcEachItem(ResultTables& tables, UserPrompts& prompts) {
  constexpr std::array files{ResultFile::PerAnswer};
  return chooseSaveTarget(tables, prompts, files);
}

std::optional<SaveTarget> ExportProc(ResultTables& tables, UserPrompts& prompts) {
  constexpr std::array files{ResultFile::Settings};
  return chooseSaveTarget(tables, prompts, files);
}

}  // namespace omr::reader
