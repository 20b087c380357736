#pragma once
// Changing cell values by hand. A value typed by the user has no measurement behind it, so its
// measurement becomes kNoMeasurement (colouring then judges it sure); every change makes the
// table unsaved.

#include <string>
#include <string_view>

#include "omr/reader/GridActions.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

inline constexpr std::string_view kNoMeasurement = "999";
inline constexpr std::string_view kClearQuestion = "値をクリアします。よろしいですか？";
inline constexpr std::string_view kCannotClearStatus = "クリアできません。";

// The result files write a cell as one unquoted field of one line: a comma typed into a cell
// becomes the full-width "，" and a line break is dropped.
inline constexpr std::string_view kWideComma = "，";
std::string withoutFieldSeparators(std::string_view text);

// Writes `text` (withoutFieldSeparators) into the cell and marks the table unsaved. With `dropMeasurement` the cell's
// measurement becomes kNoMeasurement and a sheet cell turns white (no longer doubtful);
// digital-scoring columns have no measurement of their own and keep the measurement table and
// their colour as they are.
void setCellByHand(ResultTables& tables, CellPosition cell, std::string text,
                   bool dropMeasurement = true);

// Asks kClearQuestion (Yes/No/Cancel, warning icon); Yes empties the cell and marks the table
// unsaved, leaving its measurement. True when the cell was cleared.
bool confirmAndClearCell(ResultTables& tables, UserPrompts& prompts, CellPosition cell);

}  // namespace omr::reader
