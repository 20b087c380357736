/*
 * Builds the text omrex-cli prints after a read. summarise walks every sheet row of the result
 * grid once: it counts unreadable sheets and skips their cells, notes blank sheets, and hands
 * every other row to summariseRow, which files each answer cell by its colour and by its
 * two-or-more-marks finding, and the row's last column for a distorted print. readSummary then
 * prints the counts first and the place lists, each capped by placesLine. It ends with one line
 * per distorted or blank sheet, naming the scan from column 0 of the row it finds again from the
 * sheet number.
 */
#include "ReadSummary.h"

#include <optional>
#include <string>
#include <vector>

#include "omr/reader/GridActions.h"
#include "omr/reader/ReadFindings.h"
#include "omr/reader/ResultColumns.h"

namespace omr::reader::cli {
namespace {

// Each place list stops after this many entries; with 25 doubtful cells, 20 places are printed and
// then "and 5 more".
constexpr std::size_t kListedCells = 20;

// A cell as the teacher finds it in the table: sheet number (1-based) and question heading.
struct CellPlace {
  int sheet = 0;
  std::string question;
};

struct Summary {
  int sheets = 0;
  int unreadable = 0;
  int noMark = 0;       // light red
  int faint = 0;        // light cyan
  int multiMarked = 0;  // grey, when the setting shows several marks
  std::vector<CellPlace> doubtful;
  std::vector<CellPlace> twoOrMoreMarks;
  std::vector<CellPlace> distorted;  // question left empty: the whole sheet
  std::vector<int> blank;            // sheets read without a single mark
};

// The colours the table paints on cells that need a look.
void countColour(Summary& summary, std::optional<QbColor> color, CellPlace place) {
  // Only these three colours are counted. Any other colour, or no colour at all (an empty optional
  // compares unequal to each), leaves the pointer null and keeps the cell out of doubtful, so
  // doubtful.size() always equals noMark + faint + multiMarked.
  int* counter = color == QbColor::LightRed    ? &summary.noMark
                 : color == QbColor::LightCyan ? &summary.faint
                 : color == QbColor::Grey      ? &summary.multiMarked
                                               : nullptr;
  if (counter == nullptr) return;
  ++*counter;
  summary.doubtful.push_back(std::move(place));
}

void summariseRow(const ResultTables& tables, int row, Summary& summary) {
  const TextGrid& grid = tables.grid;
  // Sheets are numbered from 1 by their row, so row kFirstSheetRow is sheet 1; unreadable rows
  // keep their number in this count even though they list no cells.
  const int sheet = row - kFirstSheetRow + 1;
  // Column 0 is skipped because it holds the scan's name, which readSummary prints beside the
  // sheet number.
  for (int col = 1; col <= lastAnswerColumn(grid); ++col) {
    const CellPlace place{sheet, grid.text(kHeaderRow, col)};
    countColour(summary, grid.color(row, col), place);
    // The colour and the two-or-more-marks finding are checked separately, so one cell can appear
    // in both lists.
    if (hasTwoOrMoreMarks(tables, row, col)) summary.twoOrMoreMarks.push_back(place);
  }
  // The distorted-print flag sits in the grid's last column, not in an answer column, and covers
  // the whole sheet, so the question is left empty.
  if (grid.color(row, grid.cols() - 1) == QbColor::LightRed) summary.distorted.push_back({sheet, {}});
}

Summary summarise(const ResultTables& tables) {
  Summary summary;
  for (int row = kFirstSheetRow; row < tables.grid.rows(); ++row) {
    ++summary.sheets;
    // An unreadable sheet adds to sheets and unreadable only; it contributes no cells, no blank
    // entry and no distorted entry.
    if (isUnreadableSheet(tables, row)) {
      ++summary.unreadable;
      continue;
    }
    // A blank sheet is still passed on, so its cells are counted like those of any other readable
    // sheet.
    if (isBlankSheet(tables, row)) summary.blank.push_back(row - kFirstSheetRow + 1);
    summariseRow(tables, row, summary);
  }
  return summary;
}

std::string placesLine(std::string_view title, const std::vector<CellPlace>& places) {
  // An empty list yields an empty string, so readSummary prints no line for that finding.
  if (places.empty()) return {};
  std::string line = "  " + std::string(title) + " (sheet/question):";
  for (std::size_t i = 0; i < places.size() && i < kListedCells; ++i) {
    line += " " + std::to_string(places[i].sheet) + "/" + places[i].question;
  }
  // The surplus is counted from the full list: with 23 places, 20 are listed and then " and 3
  // more".
  if (places.size() > kListedCells) line += " and " + std::to_string(places.size() - kListedCells) + " more";
  return line + "\n";
}

}  // namespace

std::string readSummary(const ResultTables& tables) {
  const Summary s = summarise(tables);
  // The first line always gives the sheet, unreadable and doubtful counts, even when each of them
  // is zero.
  std::string text = std::to_string(s.sheets) + " sheets read, " + std::to_string(s.unreadable) + " unreadable, " +
                     std::to_string(s.doubtful.size()) + " doubtful cells";
  // The colour breakdown is added only when there is at least one doubtful cell.
  if (!s.doubtful.empty()) {
    text += " (" + std::to_string(s.noMark) + " without a clear mark, " + std::to_string(s.faint) + " faint, " +
            std::to_string(s.multiMarked) + " with several marks)";
  }
  // The newline here ends the first line; placesLine adds its own newline only when it has places
  // to list.
  text += "\n" + placesLine("doubtful cells", s.doubtful);
  text += std::to_string(s.twoOrMoreMarks.size()) + " single-answer cells with two or more marks\n";
  text += placesLine("two or more marks", s.twoOrMoreMarks);
  for (const CellPlace& sheet : s.distorted) {
    // The row is found again as kFirstSheetRow + sheet - 1, which inverts the numbering in
    // summariseRow, and the scan name is read from column 0 of that row.
    text += "sheet " + std::to_string(sheet.sheet) + " (" + tables.grid.text(kFirstSheetRow + sheet.sheet - 1, 0) +
            "): scaled or distorted print, read with the three-mark mapping\n";
  }
  for (const int sheet : s.blank) {
    text += "sheet " + std::to_string(sheet) + " (" + tables.grid.text(kFirstSheetRow + sheet - 1, 0) +
            "): no single-answer question marked: the other side, an upside-down scan of a sheet whose marks look "
            "the same both ways up, or the wrong layout\n";
  }
  return text;
}

}  // namespace omr::reader::cli
