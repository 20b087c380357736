#pragma once
// Importing the answer key, points and aggregation rules from a settings, reading or score file
// into the input rows of the result table.

#include <filesystem>
#include <string_view>

#include "omr/reader/ResultTables.h"
#include "omr/reader/Settings.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

inline constexpr std::string_view kImportDialogTitle =
    "設定値/読取値/採点値 CSVファイルを選択してください";
inline constexpr std::string_view kImportFilterDescription = "設定値/読取値/採点値 CSVファイル (*.csv)";

enum class ImportOutcome {
  Refused,        // no layout file (told to the user)
  Cancelled,      // the dialog was cancelled
  Unreadable,     // the file could not be read
  NotResultFile,  // the first line does not begin with "列番号": nothing imported
  Imported,
};

struct ImportResult {
  ImportOutcome outcome = ImportOutcome::Cancelled;
  int rowsFilled = 0;  // of the three input rows
};

// From a file's bytes: when the first line begins with "列番号", line 2 fills the answer-key row
// if it contains "正答入力", line 3 the points row if it contains "配点入力", line 4 the
// aggregation row if it contains "集計入力"; field i goes to column i (fields beyond the last
// answer column are dropped, columns beyond the last field keep their text). A line without its
// label leaves its row as it is; everything else in the file is ignored.
ImportResult importInputRowsFromBytes(TextGrid& grid, std::string_view cp932Bytes);

// The import command after the layout-file check, from the given file.
ImportResult importInputRowsFrom(ResultTables& tables, const Settings& settings,
                                 UserPrompts& prompts, const std::filesystem::path& file);

// The import button: the layout-file check, the open dialog, then the import.
ImportResult importInputRows(ResultTables& tables, const Settings& settings, UserPrompts& prompts);

}  // namespace omr::reader
