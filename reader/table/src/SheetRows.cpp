/*
 * Writes one sheet's reading into the result grid and its measurements into the measurement grid.
 * placeSheetResult splits the comma-separated result, densities, marked counts and mark kinds, and
 * sizes the grid to the name column, the questions, a hidden rotation flag and the skew. It then
 * fills the sheet's row. placeMultiAnswers needs that row to exist already, and placeErrorRow
 * writes a row for a sheet with no reading.
 */
#include "omr/reader/SheetRows.h"

#include <algorithm>

#include "omr/reader/ResultColumns.h"
#include "omr/reader/TextNumbers.h"
#include "omr/reader/Thresholds.h"

namespace omr::reader {
namespace {

constexpr int kMediumFromIndex = 101;
constexpr int kWideAboveIndex = 1000;
constexpr int kMinimumErrorRowColumns = 4;
constexpr std::string_view kNoReading = "-1";

int questionColumnPixels(int highestIndex) {
  if (highestIndex < kMediumFromIndex) return kNarrowQuestionPixels;
  return highestIndex <= kWideAboveIndex ? kMediumQuestionPixels : kWideQuestionPixels;
}

// Widths for a table whose highest question index is n: the questions, the name column, the
// hidden rotation flag at n + 2 and the skew at n + 3.
void setSheetColumnWidths(TextGrid& grid, int highestIndex) {
  const int questionWidth = pixelsToTwips(questionColumnPixels(highestIndex));
  for (int col = 0; col < grid.cols(); ++col) grid.setColWidth(col, questionWidth);
  grid.setColWidth(0, pixelsToTwips(kNameColumnPixels));
  grid.setColWidth(highestIndex + 2, 0);
  grid.setColWidth(highestIndex + 3, pixelsToTwips(kSkewColumnPixels));
}

// Returns null instead of throwing when a list is shorter than the values, so missing densities or
// counts leave their cells as they are.
const std::string* entry(const std::vector<std::string>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size())
             ? &list[static_cast<std::size_t>(index)]
             : nullptr;
}

// Kind-0 questions read as the tenth choice show "0" when the setting asks for it.
void convertTenToZero(std::vector<std::string>& values, const ResultTables& tables,
                      bool tenAsZero) {
  if (!tenAsZero) return;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Element i belongs to column i + 1. A column without a parsable kind compares unequal to 0
    // and keeps "10".
    if (values[i] == "10" && markKindOfColumn(tables, static_cast<int>(i) + 1) == 0)
      values[i].assign(1, '0');  // (assigning "0" trips a false -Wrestrict in g++ 12)
  }
}

// The cell text for a reading; nothing where the cell keeps what it holds (a kind without
// labels, or a choice its alphabet does not have).
std::optional<std::string> readingText(const std::string& value, std::optional<int> kind) {
  // Any text whose truncated leading number is -1, such as "-1" or "-1.5", counts as no reading.
  const int choice = leadingWholeNumber(value);
  if (choice == -1) return std::string(kNoReading);
  if (!kind) return std::nullopt;
  if (*kind == 0) return value;
  // Kind 0 has already returned above, so the ten-as-zero switch cannot matter here.
  return shownChoiceLabel(*kind, choice, false);
}

void writeQuestionCells(ResultTables& tables, int row, const std::vector<std::string>& values,
                        const std::vector<std::string>& densities,
                        const std::vector<std::string>& counts) {
  TextGrid& grid = tables.grid;
  for (int col = 1; col <= static_cast<int>(values.size()); ++col) {
    // Headers are rewritten as plain column numbers on each placement, which drops any
    // multi-answer mark added earlier.
    grid.setText(kHeaderRow, col, std::to_string(col));
    const auto text =
        readingText(values[static_cast<std::size_t>(col - 1)], markKindOfColumn(tables, col));
    if (text) grid.setText(row, col, *text);
    if (const std::string* density = entry(densities, col - 1))
      tables.reliGrid.setText(row, col, *density);
    if (const std::string* count = entry(counts, col - 1)) {
      // Marked counts sit past the grid's width in the measurement grid: with 8 grid columns,
      // question 1's count goes to column 8.
      tables.reliGrid.setText(row, grid.cols() + col - 1, *count);
    }
  }
}

}  // namespace

void placeSheetResult(ResultTables& tables, const Settings& settings, int sheet,
                      const SheetReading& reading) {
  // Sheets count from 1, and row sheet + 3 puts sheet 1 on row 4.
  if (sheet < 1) return;
  std::vector<std::string> values = splitText(reading.result, ',');
  const auto densities = splitText(reading.reliability, ',');
  const auto counts = splitText(reading.markedCounts, ',');
  // Three values give a highest index of 2 and 6 columns: name 0, questions 1 to 3, rotation flag
  // 4 and skew 5.
  const int highestIndex = static_cast<int>(values.size()) - 1;
  TextGrid& grid = tables.grid;
  grid.setCols(highestIndex + 4);
  tables.reliGrid.setCols(grid.cols() + static_cast<int>(counts.size()));
  tables.markKinds = splitText(reading.markKinds, ',');
  setSheetColumnWidths(grid, highestIndex);

  const int row = sheet + 3;
  // Rows are set, not grown, to sheet + 4, so the placed sheet becomes the last row.
  grid.setRows(sheet + 4);
  grid.setText(row, 0, reading.displayName);
  grid.setText(row, highestIndex + 2, std::to_string(reading.rotationFlag));
  grid.setText(row, highestIndex + 3, std::to_string(reading.skew));
  if (reading.distortedPrint) grid.setColor(row, highestIndex + 3, QbColor::LightRed);
  grid.setText(kHeaderRow, highestIndex + 3, std::string(kSkewHeading));
  tables.reliGrid.setRows(sheet + 4);

  // This runs after markKinds is stored, because the conversion looks kinds up through tables.
  convertTenToZero(values, tables, settings.isChecked(kTenAsZeroSetting));
  writeQuestionCells(tables, row, values, densities, counts);
}

void placeMultiAnswers(ResultTables& tables, int sheet, const std::vector<std::string>& questions,
                       const std::vector<std::string>& dotLists) {
  const int row = sheet + 3;
  // The row must already exist in the measurement grid, so placeSheetResult has to run for this
  // sheet first.
  if (sheet < 1 || !tables.reliGrid.contains(row, 0)) return;
  const std::size_t count = std::min(questions.size(), dotLists.size());
  for (std::size_t j = 0; j < count; ++j) {
    const auto question = parseWholeNumber(questions[j]);
    // Question numbers count from 0 and shift past the name column. Numbers that are not whole or
    // that fall outside the answer columns are skipped.
    if (!question || *question < 0 || *question >= lastAnswerColumn(tables.grid)) continue;
    const int col = *question + 1;
    if (!tables.reliGrid.contains(row, col)) continue;
    tables.reliGrid.setText(row, col, dotLists[j]);
    const std::string& heading = tables.grid.text(kHeaderRow, col);
    // The mark is prefixed only once, however many dot lists a column receives.
    if (!heading.starts_with(kMultiAnswerMark)) {
      tables.grid.setText(kHeaderRow, col, std::string(kMultiAnswerMark) + heading);
    }
  }
}

void placeErrorRow(ResultTables& tables, int index, std::string_view displayName) {
  if (index < 1) return;
  TextGrid& grid = tables.grid;
  // The grid is widened to at least four columns but never narrowed.
  grid.setCols(std::max(grid.cols(), kMinimumErrorRowColumns));
  tables.reliGrid.setCols(std::max(tables.reliGrid.cols(), kMinimumErrorRowColumns));
  grid.setRows(index + 4);
  grid.setText(index + 3, 0, std::string(displayName));
  tables.reliGrid.setRows(index + 4);
  // Column 1 of the measurement grid gets "-1" for this row. The input-box tests refuse to edit an
  // unreadable sheet.
  tables.reliGrid.setText(index + 3, 1, std::string(kNoReading));
}

void insertGridColumn(ResultTables& tables, int position, int widthTwips) {
  tables.grid.insertColumn(position, widthTwips);
}

}  // namespace omr::reader
