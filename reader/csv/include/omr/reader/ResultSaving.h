#pragma once
// Writing the result files from the result table, and the panel's three save commands: save
// results (reading and score file), answer count (per-answer file) and export (settings file).
// Every file is CP932 with CR LF line ends and replaces the old one atomically.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "omr/platform/Result.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/SaveTarget.h"
#include "omr/reader/ScoreFile.h"
#include "omr/reader/Settings.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

inline constexpr std::string_view kMaxChoicesPrompt =
    "１問あたりの最大選択肢数(1～99)を半角数字で入力してください。";
inline constexpr std::string_view kMaxChoicesCaption = "最大選択肢数入力";
inline constexpr std::string_view kMaxChoicesDefault = "99";
inline constexpr std::string_view kWriteFailedLead = "ファイルを書き込めませんでした：";

// Writes the lines to the target's file of that kind, turned round through the scratch table
// when chkTrans is on and the kind is written transposed.
platform::Status writeResultLines(const SaveTarget& target, ResultFile file,
                                  const std::vector<std::string>& lines, ResultTables& tables,
                                  const Settings& settings);

// The reading file of the recoloured table; sets the saved flag.
platform::Status saveReadingFile(const SaveTarget& target, ResultTables& tables,
                                 const Settings& settings, UserPrompts& prompts);
// The score file (empty points become "1"); gives every sheet's score.
platform::Result<std::vector<SheetScore>> saveScoreFile(const SaveTarget& target,
                                                        ResultTables& tables,
                                                        const Settings& settings,
                                                        UserPrompts& prompts);
platform::Status savePerAnswerFile(const SaveTarget& target, ResultTables& tables,
                                   const Settings& settings, int maxChoices);
platform::Status saveSettingsFile(const SaveTarget& target, ResultTables& tables,
                                  const Settings& settings);

struct SavedResults {
  SaveTarget target;
  std::vector<SheetScore> sheets;
};

// The commands. Each asks for the target first; nothing when the user cancels or declines an
// overwrite, or when writing fails (told to the user with kWriteFailedLead).
std::optional<SavedResults> saveResults(ResultTables& tables, const Settings& settings,
                                        UserPrompts& prompts);
// Asks for the largest number of choices (1 to 99; an empty answer cancels, anything else is
// asked again) before the target.
std::optional<SaveTarget> countAnswers(ResultTables& tables, const Settings& settings,
                                       UserPrompts& prompts);
std::optional<SaveTarget> exportSettings(ResultTables& tables, const Settings& settings,
                                         UserPrompts& prompts);

// The whole number 1 to 99 of an answer to kMaxChoicesPrompt; nothing otherwise.
std::optional<int> maxChoicesOf(std::string_view answer);

}  // namespace omr::reader
