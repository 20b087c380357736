#pragma once
// Colour scoring: paints every sheet row by correctness without computing any file. Correct
// answers and full-mark groups yellow, wrong answers light magenta, partly correct groups brown,
// unmarked scored cells light red, unscored cells bright white.

#include <string_view>

#include "omr/reader/ResultTables.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

inline constexpr std::string_view kNoAnswerKeyMessage =
    "正答が入力されていません。正答入力行の任意列をクリックして正答を入力してください。";
inline constexpr std::string_view kColorScoreFullMarkMessage = "満点となる点数を記入してください。";

// Paints the sheet rows of the result table. Without any scored column it warns with
// kNoAnswerKeyMessage, paints nothing and returns false. A group whose closing rule holds no
// full mark is reported once per sheet row and left unpainted; cells inside groups and of a
// group never closed keep their colour. The window hides the table around the call.
bool cmdColorScore(ResultTables& tables, UserPrompts& prompts);

}  // namespace omr::reader
