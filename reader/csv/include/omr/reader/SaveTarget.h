#pragma once
// Where the result files go: the save dialog gives a folder and a base name, each file adds its
// suffix, and an existing file is overwritten only when the user allows it. Every check is made
// before the first file is written, so that declining one leaves all of them as they were.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/ResultTables.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

enum class ResultFile { Reading, Score, PerAnswer, Settings };

inline constexpr std::string_view kCsvFilterDescription = "csvファイル(*.csv)";
inline constexpr std::string_view kCsvExtension = "csv";

std::string_view resultFileSuffix(ResultFile file);
// Every file but the per-answer file is written transposed when chkTrans is on.
bool isTransposable(ResultFile file);

struct SaveTarget {
  std::filesystem::path folder;
  std::string baseName;
  // Files that did not exist when the target was chosen: each is created only if it still does
  // not exist when written, so that nobody else's file saved meanwhile is replaced unasked.
  std::vector<ResultFile> newFiles;

  std::filesystem::path fileFor(ResultFile file) const;
  bool mustBeNew(ResultFile file) const;
};

// The target of a path as the save dialog returns it: its folder, and its name without the
// extension as the base name.
SaveTarget saveTargetOf(const std::filesystem::path& chosen);

// The save dialog (csv filter, no initial name); its base name becomes txtDest. Then each of
// `files` that exists is confirmed (confirmOverwrite), in order, and the first No ends with
// nothing; the files that do not exist become the target's newFiles. Nothing when the dialog is
// cancelled.
std::optional<SaveTarget> chooseSaveTarget(ResultTables& tables, UserPrompts& prompts,
                                           std::span<const ResultFile> files);

// The dialogs of the three save commands: the reading and score files, the per-answer file, the
// settings file.
std::optional<SaveTarget> SaveProc(ResultTables& tables, UserPrompts& prompts);
std::optional<SaveTarget> SaveProcEachItem(ResultTables& tables, UserPrompts& prompts);
std::optional<SaveTarget> ExportProc(ResultTables& tables, UserPrompts& prompts);

}  // namespace omr::reader
