#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "omr/platform/CodePage.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/SheetRows.h"
#include "omr/reader/TextNumbers.h"
#include "omr/reader/Thresholds.h"

namespace omr::reader {
namespace {

// The answer key, points and aggregation lines stand between the heading and the sheet lines.
constexpr std::size_t kInputLineCount = 3;

// Lines end in CR LF; a lone LF ends one too, and nothing follows the last line end.
std::vector<std::string> fileLines(const std::string& text) {
  std::vector<std::string> lines = splitText(text, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return lines;
}

std::string firstField(const std::string& line) { return line.substr(0, line.find(',')); }

constexpr std::string_view kNoReading = "-1";
// The measurement of a cell that was corrected by hand: the no-mark rule and re-reading leave it.
constexpr std::string_view kNoMeasurement = "999";

// Whether the no-mark rule turns this run's reading of the cell into "-1".
bool readAsNoMark(const ResultTables& tables, std::optional<double> noMark, int row, int col) {
  const std::string& density = tables.reliGrid.text(row, col);
  return noMark && !density.empty() && *noMark > leadingNumber(density);
}

// A saved answer that differs from what this run shows for the cell was put there by hand.
// Multi-answer cells are rebuilt from their dot counts and are not compared.
bool isCorrection(const ResultTables& tables, std::optional<double> noMark, int row, int col,
                  const std::string& saved) {
  if (isMultiAnswerColumn(tables.grid, col) || !tables.reliGrid.contains(row, col)) return false;
  if (saved == tables.grid.text(row, col)) return false;
  return !(saved == kNoReading && readAsNoMark(tables, noMark, row, col));
}

void restoreRow(ResultTables& tables, std::optional<double> noMark, int row,
                const std::string& line) {
  TextGrid& grid = tables.grid;
  const auto fields = splitText(line, ',');
  const int last = std::min(lastAnswerColumn(grid), static_cast<int>(fields.size()) - 1);
  for (int col = 1; col <= last; ++col) {
    const std::string& saved = fields[static_cast<std::size_t>(col)];
    if (isCorrection(tables, noMark, row, col, saved))
      tables.reliGrid.setText(row, col, std::string(kNoMeasurement));
    grid.setText(row, col, saved);
  }
}

}  // namespace

platform::Status restoreFromCsv(ResultTables& tables, const std::filesystem::path& file,
                                const Settings& settings) {
  std::error_code error;
  std::ifstream in(file, std::ios::binary);
  if (!std::filesystem::is_regular_file(file, error) || !in)
    return platform::Error{"cannot read " + file.string()};
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return platform::Error{"cannot read " + file.string()};
  const std::vector<std::string> lines = fileLines(platform::cp932ToUtf8Lossy(bytes));
  if (lines.empty() || !lines.front().starts_with(kReadingFileHeading)) return platform::success();

  const auto firstSheetLine =
      lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), 1 + kInputLineCount));
  const TextGrid& grid = tables.grid;
  const std::optional<double> noMark = thresholdValue(settings, kNoMarkValueSetting);
  for (int row = kFirstSheetRow; row < grid.rows(); ++row) {
    const std::string& name = grid.text(row, 0);
    const auto match = std::find_if(firstSheetLine, lines.end(), [&](const std::string& line) {
      return firstField(line) == name;
    });
    if (match != lines.end()) restoreRow(tables, noMark, row, *match);
  }
  return platform::success();
}

}  // namespace omr::reader
