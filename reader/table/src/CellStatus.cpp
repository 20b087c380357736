/*
 * Builds the status-line text for a result-table cell. cellStatusText chooses by column: the name
 * column gives the sheet's image file names with any read-error reason, the last column gives the
 * names alone, and an answer column gives the engine's measurement from reliGrid. That measurement
 * is shown as a density, or, in a multi-answer column, as dot counts judged against the dot
 * thresholds.
 */
#include "omr/reader/CellStatus.h"

#include "omr/reader/ReadFindings.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/TextNumbers.h"
#include "omr/reader/Thresholds.h"

namespace omr::reader {
namespace {

constexpr std::string_view kMarked = " ●";
constexpr std::string_view kUnmarked = " ";
constexpr std::string_view kNearThreshold = "▲";
constexpr std::string_view kFrontLead = "(表)";
constexpr std::string_view kBackLead = " (裏)";

std::string dotCountsText(const std::string& measurement, const DotThresholds& dots) {
  std::string choices;
  for (const std::string& count : splitText(measurement, ',')) {
    // With minimum 150 and range 50, '210' gives ' ●210', '120' gives ' ▲120' and '90' gives '
    // 90'. An entry that does not start with a number reads as 0.
    const double value = leadingNumber(count);
    choices += value > dots.minimum ? kMarked : kUnmarked;
    if (dots.minimum - dots.range < value && value < dots.minimum + dots.range)
      choices += kNearThreshold;
    choices += count;
  }
  // Trimming drops the blank before the first choice, so '120,210' shows as '▲120 ●210' after the
  // lead.
  return std::string(kDotCountsLead) + std::string(trimBlanks(choices));
}

// Gives nothing for an index outside the list, and the callers then fall back to the name cell or
// to an empty back name.
const std::string* inputFile(const std::vector<std::string>& inputFiles, int index) {
  return index >= 0 && index < static_cast<int>(inputFiles.size())
             ? &inputFiles[static_cast<std::size_t>(index)]
             : nullptr;
}

// One-sided: the sheet's image; two-sided: front and back. The name cell stands in for files the
// input list no longer has.
std::string imageNamesText(const ResultTables& tables, int row,
                           const std::vector<std::string>& inputFiles, bool twoSided) {
  // Sheet rows start at kFirstSheetRow, so row 5 is sheet index 1: the image at index 1 when
  // one-sided, or at indices 2 and 3 when two-sided.
  const int sheetIndex = row - kFirstSheetRow;
  if (!twoSided) {
    const std::string* file = inputFile(inputFiles, sheetIndex);
    return file ? *file : tables.grid.text(row, 0);
  }
  const std::string* front = inputFile(inputFiles, 2 * sheetIndex);
  const std::string* back = inputFile(inputFiles, 2 * sheetIndex + 1);
  return std::string(kFrontLead) + (front ? *front : tables.grid.text(row, 0)) +
         std::string(kBackLead) + (back ? *back : std::string());
}

// An unreadable sheet's name cell tells why, so that it is not taken for a blank sheet.
std::string nameCellText(const ResultTables& tables, int row, const std::vector<std::string>& inputFiles,
                         bool twoSided) {
  std::string text = imageNamesText(tables, row, inputFiles, twoSided);
  const auto reason = tables.readErrorReasons.find(row);
  if (reason != tables.readErrorReasons.end()) text += "  " + std::string(kUnreadableLead) + reason->second;
  return text;
}

}  // namespace

std::optional<std::string> cellStatusText(const ResultTables& tables, const Settings& settings,
                                          int row, int col,
                                          const std::vector<std::string>& inputFiles,
                                          bool twoSided) {
  const TextGrid& grid = tables.grid;
  // The header row, the input rows and cells outside the table give an empty text.
  if (row < kFirstSheetRow || !grid.contains(row, col)) return std::string();
  if (col == 0) return nameCellText(tables, row, inputFiles, twoSided);
  if (col == grid.cols() - 1) return imageNamesText(tables, row, inputFiles, twoSided);
  // The rotation-flag column and the digital score columns have no measurement to show.
  if (col > lastAnswerColumn(grid) || isDigitalColumn(grid, col)) return std::string();

  const std::string& measurement = tables.reliGrid.text(row, col);
  if (!isMultiAnswerColumn(grid, col)) return std::string(kDensityLead) + measurement;
  const auto dots = dotThresholds(settings);
  // When a dot threshold is not a number, the result is nothing rather than a text.
  if (!dots) return std::nullopt;
  return dotCountsText(measurement, *dots);
}

}  // namespace omr::reader
