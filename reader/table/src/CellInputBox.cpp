/*
 * Builds the input box for filling result-table cells by hand and writes its answer into them.
 * enterCellsByInputBox takes the box's title and prompt for the row from inputBoxTexts and asks
 * for the text. It hands a non-empty answer to applyCellInput, which splits it with splitCellInput
 * and writes one item per column through setCellByHand, starting at the cursor.
 */
#include "omr/reader/CellInputBox.h"

#include <algorithm>
#include <array>

#include "omr/platform/HalfWidth.h"
#include "omr/reader/CellEdits.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/TextNumbers.h"
#include "omr/reader/TextReplace.h"

namespace omr::reader {
namespace {

constexpr std::string_view kParagraphBreak = "\r\n\r\n";
constexpr std::string_view kSeveralColumnsHint = "カンマ/タブ区切りで複数列に連続入力できます。";

constexpr std::array<std::string_view, 2> kWideCommas{"、", "，"};
// Tried in order; the first that splits the answer in more than one item wins.
constexpr std::array<char, 4> kSeparators{',', ';', ':', '\t'};
// Aggregation rules that join columns; they are not readings and keep the measurement.
constexpr std::array<std::string_view, 2> kJoiningRules{"+", "-"};

// Joins the parts with kParagraphBreak between them and none before the first.
std::string paragraphs(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) {
    if (!text.empty()) text += kParagraphBreak;
    text += part;
  }
  return text;
}

bool isJoiningRule(std::string_view item) {
  return std::find(kJoiningRules.begin(), kJoiningRules.end(), item) != kJoiningRules.end();
}

}  // namespace

std::optional<InputBoxTexts> inputBoxTexts(int row) {
  switch (row) {
    case kHeaderRow:
      return std::nullopt;
    case kAnswerKeyRow:
      return InputBoxTexts{std::string(kAnswerKeyRowLabel),
                           paragraphs({"半角数字で正答を入力してください。", kSeveralColumnsHint})};
    case kPointsRow:
      return InputBoxTexts{
          std::string(kPointsRowLabel),
          paragraphs({"半角数字で配点を入力してください(省略時は1点)。", kSeveralColumnsHint})};
    case kAggregationRow:
      return InputBoxTexts{
          std::string(kAggregationRowLabel),
          paragraphs({"集計ルールを入力してください。",
                      "( )で部分点問題群、{ }で順不同部分点問題群を作成できます。",
                      "連続した複数列に+または-を入力することで、読取文字をつなげて文字列として"
                      "出力できます。"})};
    default:
      // Every row from kFirstSheetRow on is a sheet row and gets the correction box; negative rows
      // get none.
      if (row < kHeaderRow) return std::nullopt;
      return InputBoxTexts{
          "修正入力", paragraphs({"半角数字で正しい値を入力してください。", kSeveralColumnsHint})};
  }
}

std::vector<std::string> splitCellInput(std::string_view answer) {
  std::string text(answer);
  // Wide commas become ',' before the half-width step, so they split like ','. For example, in
  // '1;2,3' the comma is tried first and gives '1;2' and '3', so ';' is never tried.
  for (std::string_view comma : kWideCommas) text = replacedAll(text, comma, ",");
  text = platform::toHalfWidth(text);

  for (char separator : kSeparators) {
    std::vector<std::string> items = splitText(text, separator);
    if (items.size() <= 1) continue;
    for (std::string& item : items) item = std::string(trimBlanks(item));
    return items;
  }
  // When no separator splits the text it becomes one trimmed item, and an empty answer gives one
  // empty item.
  return {std::string(trimBlanks(text))};
}

void applyCellInput(ResultTables& tables, CellPosition cell, std::string_view answer) {
  // Column 0 holds the sheet name, so input there starts at column 1.
  const int firstCol = std::max(cell.col, 1);
  const std::vector<std::string> items = splitCellInput(answer);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CellPosition target{cell.row, firstCol + static_cast<int>(i)};
    // Items past the last answer column are dropped: starting at column 3 with last answer column
    // 4, '1,2,3' fills columns 3 and 4 and drops '3'.
    if (target.col > lastAnswerColumn(tables.grid)) break;
    setCellByHand(tables, target, items[i], !isJoiningRule(items[i]));
  }
}

bool enterCellsByInputBox(ResultTables& tables, UserPrompts& prompts, CellPosition cell) {
  const auto texts = inputBoxTexts(cell.row);
  if (!texts || !tables.grid.contains(cell.row, cell.col)) return false;
  // For rows that isUnreadableSheet reports, the status line shows a message and no box opens.
  if (isUnreadableSheet(tables, cell.row)) {
    prompts.setStatus(StatusLine::ResultPanel, kCannotChangeStatus);
    return false;
  }
  const auto answer = prompts.askText(texts->prompt, texts->title, "");
  // A cancelled box or an empty answer changes nothing.
  if (!answer || answer->empty()) return false;
  applyCellInput(tables, cell, *answer);
  return true;
}

}  // namespace omr::reader
