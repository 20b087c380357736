/*
 * Restores sheet answers from a saved reading file. The file's bytes are read whole, converted
 * from CP932 to UTF-8 and split into lines. Each sheet row of the result table then takes the
 * answers of the first sheet line whose first field equals the row's column 0 text. A file that
 * does not begin with the reading-file heading, or is empty, leaves the table as it was and still
 * counts as success; only a path that is not a readable regular file gives an error.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TextNumbers.h"
#include "omr/platform/CodePage.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/SheetRows.h"

namespace omr::reader {
namespace {

// The answer key, points and aggregation lines stand between the heading and the sheet lines.
constexpr std::size_t kInputLineCount = 3;

// Lines end in CR LF; a lone LF ends one too, and nothing follows the last line end.
std::vector<std::string> fileLines(const std::string& text) {
  std::vector<std::string> lines = splitText(text, '\n');
  // A final line end would otherwise leave one empty line after the last real one.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return lines;
}

std::string firstField(const std::string& line) { return line.substr(0, line.find(',')); }

void restoreRow(TextGrid& grid, int row, const std::string& line) {
  const auto fields = splitText(line, ',');
  // Fields beyond the last answer column are ignored, and a short line writes only what it has:
  // "c.jpg,7,8" has three fields, so last is 2 and column 3 keeps its text.
  const int last = std::min(lastAnswerColumn(grid), static_cast<int>(fields.size()) - 1);
  for (int col = 1; col <= last; ++col)
    grid.setText(row, col, fields[static_cast<std::size_t>(col)]);
}

}  // namespace

platform::Status restoreFromCsv(ResultTables& tables, const std::filesystem::path& file) {
  std::error_code error;
  std::ifstream in(file, std::ios::binary);
  // The regular-file check makes a folder fail even when the stream opens.
  if (!std::filesystem::is_regular_file(file, error) || !in)
    return platform::Error{"cannot read " + file.string()};
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return platform::Error{"cannot read " + file.string()};
  const std::vector<std::string> lines = fileLines(platform::cp932ToUtf8Lossy(bytes));
  // Wrong heading or empty text is not an error: nothing is restored.
  if (lines.empty() || !lines.front().starts_with(kReadingFileHeading)) return platform::success();

  const auto firstSheetLine =
      lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), 1 + kInputLineCount));
  TextGrid& grid = tables.grid;
  for (int row = kFirstSheetRow; row < grid.rows(); ++row) {
    const std::string& name = grid.text(row, 0);
    // The search starts after the input lines, so an input line whose first field equals a sheet
    // name is never taken. find_if stops at the first hit, so a duplicate later line is ignored.
    const auto match = std::find_if(firstSheetLine, lines.end(), [&](const std::string& line) {
      return firstField(line) == name;
    });
    if (match != lines.end()) restoreRow(grid, row, *match);
  }
  return platform::success();
}

}  // namespace omr::reader
