/*
 * Writes the result CSV files of the table (reading, score, per-answer and settings) and runs the
 * three save commands that produce them. Each command first gets a SaveTarget from a dialog step
 * (SaveProc, SaveProcEachItem or ExportProc), then hands it to a per-file saver that builds the
 * lines and passes them to writeResultLines, which chooses transposition and write mode. A
 * cancelled dialog or a failed write ends the command with an empty optional, and a failed write
 * is also shown as a warning. The savers share and may change ResultTables, so saveResults writes
 * the reading file before the score file.
 */
#include "omr/reader/ResultSaving.h"

#include <charconv>

#include "omr/platform/Files.h"
#include "omr/reader/Colouring.h"
#include "omr/reader/PerAnswerFile.h"
#include "omr/reader/ReadingFile.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/SettingsFile.h"
#include "omr/reader/TransposedLines.h"

namespace omr::reader {
namespace {

// Returns true only when the write failed, after warning with the failure lead text plus the error
// message; callers stop the command on true.
bool reportIfFailed(const platform::Status& written, UserPrompts& prompts) {
  if (written) return false;
  prompts.warn(std::string(kWriteFailedLead) + written.error().message);
  return true;
}

// Asks until the answer is cancelled, empty or a valid maximum; each invalid answer repeats the
// prompt text as a warning before asking again, so "100" then "2" gives one warning and 2.
std::optional<int> askMaxChoices(UserPrompts& prompts) {
  for (;;) {
    const auto answer = prompts.askText(kMaxChoicesPrompt, kMaxChoicesCaption, kMaxChoicesDefault);
    if (!answer || answer->empty()) return std::nullopt;
    if (const auto choices = maxChoicesOf(*answer)) return choices;
    prompts.warn(kMaxChoicesPrompt);
  }
}

}  // namespace

// Transposes only file kinds that allow it and only when the transpose setting is checked, using
// tables.transposeGrid as scratch. Files that did not exist when the target was chosen are written
// with CreateNew, so a file another program creates in between is not replaced; files the user
// agreed to overwrite are replaced.
platform::Status writeResultLines(const SaveTarget& target, ResultFile file,
                                  const std::vector<std::string>& lines, ResultTables& tables,
                                  const Settings& settings) {
  const bool transpose = isTransposable(file) && settings.isChecked(setting::kChkTrans);
  const platform::WriteMode mode =
      target.mustBeNew(file) ? platform::WriteMode::CreateNew : platform::WriteMode::ReplaceExisting;
  return platform::writeCp932Lines(target.fileFor(file),
                                   transpose ? transposedLines(lines, tables.transposeGrid) : lines, mode);
}

// The table is coloured before its lines are built, and the colouring's own result is deliberately
// not checked here.
platform::Status saveReadingFile(const SaveTarget& target, ResultTables& tables,
                                 const Settings& settings, UserPrompts& prompts) {
  (void)paintColor(tables, settings, prompts);  // an invalid threshold is on the message line
  platform::Status written =
      writeResultLines(target, ResultFile::Reading, readingFileLines(tables), tables, settings);
  // The saved flag is set only after a successful write, so a failed or refused write leaves the
  // table marked unsaved.
  if (written) tables.saved = true;
  return written;
}

// Builds the score lines and the per-sheet scores together; the scores come back only if the file
// was written, otherwise the write error does.
platform::Result<std::vector<SheetScore>> saveScoreFile(const SaveTarget& target,
                                                        ResultTables& tables,
                                                        const Settings& settings,
                                                        UserPrompts& prompts) {
  // The import test shows the score file carrying filled-in points that the reading file does not,
  // which is why saveResults writes the reading file first.
  ScoreFileContent content = scoreFile(tables, prompts);
  const platform::Status written =
      writeResultLines(target, ResultFile::Score, content.lines, tables, settings);
  if (!written) return written.error();
  return std::move(content.sheets);
}

platform::Status savePerAnswerFile(const SaveTarget& target, ResultTables& tables,
                                   const Settings& settings, int maxChoices) {
  return writeResultLines(target, ResultFile::PerAnswer,
                          perAnswerFileLines(tables, settings, maxChoices), tables, settings);
}

platform::Status saveSettingsFile(const SaveTarget& target, ResultTables& tables,
                                  const Settings& settings) {
  return writeResultLines(target, ResultFile::Settings, settingsFileLines(tables), tables,
                          settings);
}

// Both overwrite questions are asked inside SaveProc before anything is written; a failed reading
// file stops the command before the score file is attempted.
std::optional<SavedResults> saveResults(ResultTables& tables, const Settings& settings,
                                        UserPrompts& prompts) {
  const std::optional<SaveTarget> target = SaveProc(tables, prompts);
  if (!target) return std::nullopt;
  if (reportIfFailed(saveReadingFile(*target, tables, settings, prompts), prompts)) return std::nullopt;
  auto scores = saveScoreFile(*target, tables, settings, prompts);
  if (!scores) {
    prompts.warn(std::string(kWriteFailedLead) + scores.error().message);
    return std::nullopt;
  }
  return SavedResults{*target, std::move(*scores)};
}

// The maximum is asked before the save dialog, so an empty or cancelled maximum never opens that
// dialog.
std::optional<SaveTarget> countAnswers(ResultTables& tables, const Settings& settings,
                                       UserPrompts& prompts) {
  const std::optional<int> maxChoices = askMaxChoices(prompts);
  if (!maxChoices) return std::nullopt;
  const std::optional<SaveTarget> target = SaveProcEachItem(tables, prompts);
  if (!target) return std::nullopt;
  if (reportIfFailed(savePerAnswerFile(*target, tables, settings, *maxChoices), prompts)) return std::nullopt;
  return target;
}

std::optional<SaveTarget> exportSettings(ResultTables& tables, const Settings& settings,
                                         UserPrompts& prompts) {
  const std::optional<SaveTarget> target = ExportProc(tables, prompts);
  if (!target) return std::nullopt;
  if (reportIfFailed(saveSettingsFile(*target, tables, settings), prompts)) return std::nullopt;
  return target;
}

// from_chars rejects leading blanks, a '+' sign and full-width digits, and the end check rejects
// trailing text, so "3x" and "１０" fail; "100" parses but fails the range check, as does a number
// too large for int.
std::optional<int> maxChoicesOf(std::string_view answer) {
  int value = 0;
  const auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), value);
  if (answer.empty() || error != std::errc{} || end != answer.data() + answer.size()) return std::nullopt;
  if (value < kMinChoicesPerQuestion || value > kMaxChoicesPerQuestion) return std::nullopt;
  return value;
}

}  // namespace omr::reader
