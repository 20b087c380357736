/*
 * Copies the answer key, points and aggregation rows of a result file into the table, leaving the
 * sheet rows alone. importInputRows asks for a file, importInputRowsFrom checks the layout file
 * and reads the bytes, and importInputRowsFromBytes decodes them, checks the heading and fills the
 * rows. Each entry point repeats the layout-file check before anything else.
 */
#include "omr/reader/InputRowsImport.h"

#include <algorithm>
#include <array>

#include "CsvText.h"
#include "omr/platform/Files.h"
#include "omr/reader/LayoutFileCheck.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/SheetRows.h"

namespace omr::reader {
namespace {

struct InputLine {
  int row;
  std::string_view label;
};
// The position in this array is the line offset after the heading: entry i is expected on line i +
// 1.
constexpr std::array kInputLines{InputLine{kAnswerKeyRow, kAnswerKeyRowLabel},
                                 InputLine{kPointsRow, kPointsRowLabel},
                                 InputLine{kAggregationRow, kAggregationRowLabel}};

// Field 0 is the row label, so copying starts at column 1 and stops at whichever ends first, the
// answer columns or the fields. For example, 5 fields into 10 answer columns fill columns 1 to 4,
// and the rest keep their text.
void fillRow(TextGrid& grid, int row, const std::vector<std::string>& fields) {
  const int last = std::min(lastAnswerColumn(grid), static_cast<int>(fields.size()) - 1);
  for (int col = 1; col <= last; ++col) grid.setText(row, col, fields[static_cast<std::size_t>(col)]);
}

}  // namespace

ImportResult importInputRowsFromBytes(TextGrid& grid, std::string_view cp932Bytes) {
  const std::vector<std::string> lines = decodedLines(cp932Bytes);
  if (lines.empty() || !lines.front().starts_with(kReadingFileHeading)) {
    return {ImportOutcome::NotResultFile, 0};
  }
  ImportResult result{ImportOutcome::Imported, 0};
  // Lines are matched by position, not searched for. A line whose text holds its expected label
  // anywhere is taken, one without it is skipped, and a file of fewer than four lines fills only
  // the rows it has.
  for (std::size_t i = 0; i < kInputLines.size() && i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i + 1];
    if (line.find(kInputLines[i].label) == std::string::npos) continue;
    // A table too short to have that row is left as it is rather than grown.
    if (grid.rows() <= kInputLines[i].row) continue;
    fillRow(grid, kInputLines[i].row, splitFields(line));
    ++result.rowsFilled;
  }
  return result;
}

ImportResult importInputRowsFrom(ResultTables& tables, const Settings& settings,
                                 UserPrompts& prompts, const std::filesystem::path& file) {
  if (const auto problem = layoutFileProblem(settings)) {
    prompts.warn(*problem);
    return {ImportOutcome::Refused, 0};
  }
  const platform::FileBytes read = platform::readFileBytes(file);
  // An unreadable file changes nothing, and no warning is given here.
  if (read.outcome != platform::ReadOutcome::Read) return {ImportOutcome::Unreadable, 0};
  return importInputRowsFromBytes(tables.grid, read.bytes);
}

ImportResult importInputRows(ResultTables& tables, const Settings& settings, UserPrompts& prompts) {
  if (const auto problem = layoutFileProblem(settings)) {
    prompts.warn(*problem);
    return {ImportOutcome::Refused, 0};
  }
  const std::vector<FileFilter> filters{{std::string(kImportFilterDescription), {"csv"}}};
  const std::vector<std::string> chosen = prompts.chooseFilesToOpen(kImportDialogTitle, filters, "", false);
  // Only the first chosen path is imported; an empty choice means the dialog was cancelled.
  if (chosen.empty()) return {ImportOutcome::Cancelled, 0};
  return importInputRowsFrom(tables, settings, prompts, chosen.front());
}

}  // namespace omr::reader
