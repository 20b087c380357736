#pragma once
// The main window's "open a reading CSV": the saved table comes back into the result panel,
// either only to be shown (no images listed: the user names the folder of the scans) or to be
// read again from the listed images, the file's answers and digital scores put back afterwards.

#include <filesystem>
#include <string_view>

#include "omr/reader/BatchRun.h"

namespace omr::reader {

inline constexpr std::string_view kOpenReadingDialogTitle = "読取値CSVファイルを選択してください";
inline constexpr std::string_view kOpenReadingFilterDescription = "読取値CSVファイル (*.csv)";
inline constexpr std::string_view kScanFolderQuestion =
    "スキャン画像ファイル(.jpg等)が存在するフォルダを選択してください。";
inline constexpr std::string_view kTableCutMessage =
    "読取値CSVファイルが大きすぎるため、表に収まらない行または列を読み込みませんでした。";

enum class OpenedAs {
  Refused,         // no layout file (told to the user)
  Cancelled,       // the file dialog was cancelled
  Unreadable,      // the file could not be read
  NotReadingFile,  // the first line does not begin with "列番号": nothing changed
  ShownOnly,
  ReadAgain,
};

struct OpenOutcome {
  OpenedAs openedAs = OpenedAs::Cancelled;
  int sheets = 0;                          // sheet lines loaded
  RunOutcome run = RunOutcome::NotStarted;  // of the run when read again
};

// From the layout-file check on, for a file already chosen. Shown only: the run-wide input list
// becomes the scan folder (asked; when cancelled the bare image names) joined with each sheet's
// image name, one-sided; the table is coloured (every cell white: nothing was measured), its
// readings kept as first read and counted as saved; the status line tells the number of sheets.
// Read again: the file is remembered for the run, which starts in reuse mode.
OpenOutcome openReadingCsvFile(BatchRunContext& context, const std::filesystem::path& file);

// The menu command: the layout-file check, the file dialog, then openReadingCsvFile.
OpenOutcome openReadingCsv(BatchRunContext& context);

}  // namespace omr::reader
