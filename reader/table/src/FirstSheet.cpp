/*
 * Lets the first sheet row serve as the answer key or the points row. After the user confirms, its
 * non-digital answer columns are copied into the target row of all four tables. Points are then
 * checked for numbers. The first sheet row is removed from each table, and its scan files are
 * removed from the front of the input list. Last comes the optional change callback.
 */
#include "omr/reader/FirstSheet.h"

#include <algorithm>
#include <array>

#include "omr/reader/ResultColumns.h"
#include "omr/reader/TextNumbers.h"

namespace omr::reader {
namespace {

// The four tables that share the same rows. Each copy or removal is applied to all of them.
std::array<TextGrid*, 4> rowTables(ResultTables& tables) {
  return {&tables.grid, &tables.reliGrid, &tables.saveGrid, &tables.saveReliGrid};
}

void copyFirstSheetInto(ResultTables& tables, int targetRow) {
  for (int col = 1; col <= lastAnswerColumn(tables.grid); ++col) {
    if (isDigitalColumn(tables.grid, col)) continue;
    for (TextGrid* table : rowTables(tables)) {
      // Tables that lack the cell are skipped.
      if (table->contains(kFirstSheetRow, col))
        table->setText(targetRow, col, table->text(kFirstSheetRow, col));
    }
  }
}

// Shows one error message for each non-digital column whose points text is not a number.
void reportPointsThatAreNotNumbers(const TextGrid& grid, UserPrompts& prompts) {
  for (int col = 1; col <= lastAnswerColumn(grid); ++col) {
    if (isDigitalColumn(grid, col) || parseNumber(grid.text(kPointsRow, col))) continue;
    prompts.showMessage(pointsNotNumericMessage(col), "", MessageIcon::Error, MessageButtons::Ok);
  }
}

void dropFirstSheet(ResultTables& tables, std::vector<std::string>& inputFiles, bool twoSided) {
  for (TextGrid* table : rowTables(tables)) {
    // The guard keeps removeRow away from a table that has no sheet row.
    if (table->rows() > kFirstSheetRow) table->removeRow(kFirstSheetRow);
  }
  const std::size_t filesPerSheet = twoSided ? 2 : 1;
  // min keeps the erase inside the list. For example, a two-sided read with one file left removes
  // only that file.
  inputFiles.erase(inputFiles.begin(), inputFiles.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                filesPerSheet, inputFiles.size())));
}

}  // namespace

std::string pointsNotNumericMessage(int column) {
  return "配点行の" + std::to_string(column) + "列目に数値以外の値が入力されています。";
}

// Returns false, changing nothing, when there is no sheet row or the user declines.
bool takeFirstSheetAs(FirstSheetRole role, ResultTables& tables, UserPrompts& prompts,
                      std::vector<std::string>& inputFiles, bool twoSided,
                      const std::function<void()>& tableChanged) {
  if (tables.grid.rows() <= kFirstSheetRow) return false;
  const bool answerKey = role == FirstSheetRole::AnswerKey;
  if (!prompts.confirm(answerKey ? kTakeAnswerKeyQuestion : kTakePointsQuestion)) return false;

  copyFirstSheetInto(tables, answerKey ? kAnswerKeyRow : kPointsRow);
  // Only the points row is checked for numbers; the answer key row is not.
  if (!answerKey) reportPointsThatAreNotNumbers(tables.grid, prompts);
  dropFirstSheet(tables, inputFiles, twoSided);
  if (tableChanged) tableChanged();
  return true;
}

}  // namespace omr::reader
