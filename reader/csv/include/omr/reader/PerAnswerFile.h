#pragma once
// The per-answer file ("-回答別.csv"): for every question, how many sheets gave each answer.

#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/ResultTables.h"
#include "omr/reader/Settings.h"

namespace omr::reader {

inline constexpr std::string_view kPerAnswerFileSuffix = "-回答別.csv";

// The largest number of choices per question that the user may give.
inline constexpr int kMinChoicesPerQuestion = 1;
inline constexpr int kMaxChoicesPerQuestion = 99;

// The columns counted: 1 up to the one before the first digital-scoring column (every answer
// column when there is none). The lines, UTF-8:
// - "列番号" and the headers of those columns;
// - "設問番号" and the question numbers of the score file, when one of them is scored;
// - "回答" and empty fields;
// - per number v from 1 to maxChoices: v ("0" for 10 when chkTen is on), then per column of kind
//   0 or 1 the sheets whose reading is v (with chkTen on a reading "0" counts as 10);
// - per letter "A".."Z", "a".."z", "ｱ".."ﾝ": the sheets reading it in columns of kind 2 to 4;
// - "-1" and per column the sheets without a mark.
// A multi-answer cell counts each of its blank-separated labels; other kinds count 0.
std::vector<std::string> perAnswerFileLines(const ResultTables& tables, const Settings& settings,
                                            int maxChoices);

}  // namespace omr::reader
