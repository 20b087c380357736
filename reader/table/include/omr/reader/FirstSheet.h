#pragma once
// Taking the first scanned sheet as the answer key or the points of every question: its row
// moves into the input row and leaves the sheet rows and the input list.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/ResultTables.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

enum class FirstSheetRole { AnswerKey, Points };

inline constexpr std::string_view kTakeAnswerKeyQuestion =
    "1行目のｽｷｬﾝ画像を正答入力画像と見なし、1行目から削除します。よろしいですか？";
inline constexpr std::string_view kTakePointsQuestion =
    "1行目のｽｷｬﾝ画像を配点入力画像と見なし、1行目から削除します。よろしいですか？";

// "配点行の" + column + "列目に数値以外の値が入力されています。"
std::string pointsNotNumericMessage(int column);

// After the user confirms: the first sheet row's answers and measurements (digital columns
// left alone) go into the answer-key or points row of all four tables, points that are not
// numbers are reported, the row is removed, the input list loses the sheet's file(s) and
// `tableChanged` (the digital scoring panel's rebuild) is called. False when there is no sheet
// row or the user declines.
bool takeFirstSheetAs(FirstSheetRole role, ResultTables& tables, UserPrompts& prompts,
                      std::vector<std::string>& inputFiles, bool twoSided,
                      const std::function<void()>& tableChanged);

}  // namespace omr::reader
