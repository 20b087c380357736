#include "omr/reader/ReadingCsv.h"

#include <algorithm>
#include <array>

#include "CsvText.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/SheetRows.h"

namespace omr::reader {
namespace {

constexpr int kMultiAnswerHeaderPixels = 33;
constexpr int kLoadedRotationFlag = 0;
constexpr int kLoadedSkew = -1;
constexpr std::string_view kLoadedMarkedCount = "1";
constexpr std::string_view kLoadedMarkKind = "0";
constexpr std::string_view kNoReading = "-1";
constexpr std::array<std::string_view, 3> kInputLabels{kAnswerKeyRowLabel, kPointsRowLabel,
                                                       kAggregationRowLabel};

std::optional<int> inputRowIndexOf(const std::string& line) {
  for (std::size_t i = 0; i < kInputLabels.size(); ++i) {
    if (line.starts_with(kInputLabels[i])) return static_cast<int>(i);
  }
  return std::nullopt;
}

// Question columns: as many as the widest line has fields after its first.
std::size_t questionsWanted(const ReadingCsv& csv) {
  std::size_t widest = csv.header.size();
  for (const auto& row : csv.inputRows) widest = std::max(widest, row ? row->size() : 0);
  for (const auto& sheet : csv.sheets) widest = std::max(widest, sheet.size());
  return widest > 0 ? widest - 1 : 0;
}

struct TableFit {
  int questions = 0;
  int sheets = 0;
  bool cut = false;
};

// The columns and sheet rows of the file that the table takes within the limits.
TableFit tableFit(const ReadingCsv& csv) {
  const std::size_t wanted = questionsWanted(csv);
  TableFit fit;
  fit.questions = static_cast<int>(std::min<std::size_t>(wanted, kMaxLoadedColumns));
  const long long cols = fit.questions + 1 + kTrailingColumns;
  const long long rowsThatFit = std::max(kMaxLoadedCells / cols - kFirstSheetRow, 0LL);
  fit.sheets = static_cast<int>(std::min(static_cast<long long>(csv.sheets.size()), rowsThatFit));
  fit.cut = wanted > static_cast<std::size_t>(fit.questions) ||
            fit.sheets < static_cast<int>(csv.sheets.size());
  return fit;
}

std::string repeatedList(std::string_view entry, int count) {
  return joinFields(std::vector<std::string>(static_cast<std::size_t>(count), std::string(entry)));
}

// The comma lists of one sheet as the engine would report them for a reading of the table's
// width; fields beyond it are left out, missing ones are empty.
SheetReading readingOf(const std::vector<std::string>& fields, int questions,
                       const SheetReading& constant) {
  SheetReading reading = constant;
  reading.displayName = fields.empty() ? std::string() : fields.front();
  std::vector<std::string> values(static_cast<std::size_t>(questions));
  for (std::size_t i = 1; i < fields.size() && i <= values.size(); ++i) values[i - 1] = fields[i];
  reading.result = joinFields(values);
  return reading;
}

// Copies the sheet row a placement wrote into `placed` (row 4) to row `row` of the tables, each
// cell by its role. One empty reading makes no comma list, so its placement has no question
// column: the table's columns beyond the placed ones get what an empty reading would.
void copyPlacedRow(const ResultTables& placed, ResultTables& tables, int row) {
  const int placedQuestions = placed.grid.cols() - 1 - kTrailingColumns;
  TextGrid& grid = tables.grid;
  grid.setText(row, 0, placed.grid.text(kFirstSheetRow, 0));
  for (int col = 1; col <= lastAnswerColumn(grid); ++col) {
    const bool wasPlaced = col <= placedQuestions;
    const int countCol = grid.cols() + col - 1;
    grid.setText(row, col, wasPlaced ? placed.grid.text(kFirstSheetRow, col) : std::string());
    tables.reliGrid.setText(row, col, wasPlaced ? placed.reliGrid.text(kFirstSheetRow, col)
                                                : std::string(kNoMeasurement));
    tables.reliGrid.setText(row, countCol, wasPlaced ? placed.reliGrid.text(kFirstSheetRow, placed.grid.cols() + col - 1)
                                                     : std::string(kLoadedMarkedCount));
  }
  grid.setText(row, grid.cols() - 2, placed.grid.text(kFirstSheetRow, placedQuestions + 1));
  grid.setText(row, grid.cols() - 1, placed.grid.text(kFirstSheetRow, placedQuestions + 2));
}

// Header numbers, skew heading, widths and mark kinds of a table of that width, from a placement
// with a value in every column.
void shapeLike(ResultTables& tables, const ResultTables& placed) {
  for (int col = 0; col < tables.grid.cols(); ++col) {
    tables.grid.setText(kHeaderRow, col, placed.grid.text(kHeaderRow, col));
    tables.grid.setColWidth(col, placed.grid.colWidth(col));
  }
  tables.markKinds = placed.markKinds;
}

void sizeTables(ResultTables& tables, int questions, int sheets) {
  const int cols = questions + 1 + kTrailingColumns;
  tables.grid.setCols(cols);
  tables.grid.setRows(kFirstSheetRow + sheets);
  tables.reliGrid.setCols(cols + questions);
  tables.reliGrid.setRows(kFirstSheetRow + sheets);
  tables.csvCopyGrid = TextGrid(tables.grid.rows(), cols);
}

void fillInputRows(TextGrid& grid, const ReadingCsv& csv) {
  for (std::size_t i = 0; i < csv.inputRows.size(); ++i) {
    if (!csv.inputRows[i]) continue;
    const auto& fields = *csv.inputRows[i];
    const int last = std::min(lastAnswerColumn(grid), static_cast<int>(fields.size()) - 1);
    for (int col = 1; col <= last; ++col)
      grid.setText(kAnswerKeyRow + static_cast<int>(i), col, fields[static_cast<std::size_t>(col)]);
  }
}

void keepInCsvCopy(TextGrid& copy, int row, const std::vector<std::string>& fields) {
  const int last = std::min(copy.cols(), static_cast<int>(fields.size()));
  for (int col = 0; col < last; ++col) copy.setText(row, col, fields[static_cast<std::size_t>(col)]);
}

void applyHeader(TextGrid& grid, const std::vector<std::string>& header) {
  const int last = std::min(lastAnswerColumn(grid), static_cast<int>(header.size()) - 1);
  for (int col = 1; col <= last; ++col) {
    const std::string& heading = header[static_cast<std::size_t>(col)];
    grid.setText(kHeaderRow, col, heading);
    if (heading.starts_with(kMultiAnswerMark)) grid.setColWidth(col, pixelsToTwips(kMultiAnswerHeaderPixels));
  }
}

}  // namespace

std::optional<ReadingCsv> parseReadingCsv(std::string_view cp932Bytes) {
  const std::vector<std::string> lines = decodedLines(cp932Bytes);
  if (lines.empty() || !lines.front().starts_with(kReadingFileHeading)) return std::nullopt;
  ReadingCsv csv;
  csv.header = splitFields(lines.front());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    const auto inputRow = csv.sheets.empty() ? inputRowIndexOf(line) : std::nullopt;
    if (inputRow) {
      csv.inputRows[static_cast<std::size_t>(*inputRow)] = splitFields(line);
    } else {
      csv.sheets.push_back(splitFields(line));
    }
  }
  return csv;
}

LoadedReading loadReadingCsv(ResultTables& tables, const Settings& settings, const ReadingCsv& csv) {
  const TableFit fit = tableFit(csv);
  sizeTables(tables, fit.questions, fit.sheets);
  const SheetReading constant{"", "", repeatedList(kNoMeasurement, fit.questions),
                              repeatedList(kLoadedMarkedCount, fit.questions), kLoadedRotationFlag,
                              kLoadedSkew, repeatedList(kLoadedMarkKind, fit.questions)};
  // A placement with a value in every column shapes the table.
  ResultTables placed;
  SheetReading full = constant;
  full.result = repeatedList(kNoReading, fit.questions);
  placeSheetResult(placed, settings, 1, full);
  shapeLike(tables, placed);

  fillInputRows(tables.grid, csv);
  for (int s = 0; s < fit.sheets; ++s) {
    const auto& fields = csv.sheets[static_cast<std::size_t>(s)];
    placed = ResultTables{};
    placeSheetResult(placed, settings, 1, readingOf(fields, fit.questions, constant));
    copyPlacedRow(placed, tables, kFirstSheetRow + s);
    keepInCsvCopy(tables.csvCopyGrid, kFirstSheetRow + s, fields);
  }
  applyHeader(tables.grid, csv.header);
  return {fit.sheets, fit.cut};
}

}  // namespace omr::reader
