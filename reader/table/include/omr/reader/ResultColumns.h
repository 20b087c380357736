#pragma once
// What a column of the result table is: question columns 1 to cols - 3, of which digital-scoring
// columns (headed "デ" and the area number) and multi-answer columns (headed "*" and the
// question number) are judged differently; the last two columns hold the rotation flag and skew.

#include <optional>
#include <string>

#include "omr/reader/ResultTables.h"

namespace omr::reader {

inline constexpr std::string_view kDigitalColumnMark = "デ";
inline constexpr std::string_view kMultiAnswerMark = "*";
inline constexpr std::string_view kSkewHeading = "歪み";
inline constexpr int kTrailingColumns = 2;  // rotation flag and skew

// The last column that holds an answer: cols - 3.
int lastAnswerColumn(const TextGrid& grid);
bool isDigitalColumn(const TextGrid& grid, int col);
bool isMultiAnswerColumn(const TextGrid& grid, int col);
int digitalColumnCount(const TextGrid& grid);
// The heading of image area `area`'s score column (0-based area): "デ" + (area + 1).
std::string digitalColumnLabel(int area);
// The area number n (1-based) of a column headed "デn"; nothing for any other heading.
std::optional<int> digitalColumnNumber(std::string_view heading);

// The question kind of a column (1-based question columns); nothing when unknown or not a
// whole number.
std::optional<int> markKindOfColumn(const ResultTables& tables, int col);

// The measurement column that holds the number of choices marked for the question in `col`.
// The counts stand right of the columns the table had when the sheets were placed, so digital
// columns inserted since then are left out of the count.
int markedCountColumn(const ResultTables& tables, int col);

// The text shown for choice `choice` (1-based) of a question of the given kind: its label,
// with "10" shown as "0" for kind 0 when tenAsZero is set.
std::optional<std::string> shownChoiceLabel(int kind, int choice, bool tenAsZero);

}  // namespace omr::reader
