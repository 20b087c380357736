#pragma once
// What the subcommands of omrex-cli share: exit codes, the settings, and the result files the
// command line asks for.

#include "CliArguments.h"
#include "CliPrompts.h"
#include "omr/reader/ResultSaving.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/SaveTarget.h"
#include "omr/reader/Settings.h"

namespace omr::reader::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;   // the work went wrong (a run failed, a file not written)
inline constexpr int kExitRefused = 2;  // bad arguments or inputs, or an overwrite not allowed

// The settings as the reading program starts with them (from its registry store), then the
// command line's --set assignments.
Settings loadCliSettings(const SettingAssignments& assignments);

// Imports the input rows of --key, when given: kExitOk, or kExitRefused with the reason told.
int importKey(ResultTables& tables, const Settings& settings, CliPrompts& prompts,
              const OutputOptions& output);

// What is checked before any work is done, so that a refusal never throws away a class's
// reading: BASE must not name a folder and its folder must exist, --key must be readable, and
// every result file to write that exists needs --overwrite. The save dialog is answered with
// BASE + ".csv"; the target it gives, or kExitRefused with the reason told.
struct ChosenTarget {
  std::optional<SaveTarget> target;
  int refusal = kExitOk;
};
ChosenTarget checkOutputsFirst(ResultTables& tables, CliPrompts& prompts, const OutputOptions& output);

// The reading file and the others asked for, into the target checked before. A file that
// appeared since (another run saving the same BASE) is refused like any existing one. The
// score file's totals are printed, one line per sheet, and its target and scores handed to
// `scored` when given.
int writeResultFiles(const SaveTarget& target, ResultTables& tables, const Settings& settings, CliPrompts& prompts,
                     const OutputOptions& output, SavedResults* scored = nullptr);

}  // namespace omr::reader::cli
