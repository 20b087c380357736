#pragma once
// The input box for a cell: one answer fills the cell and, separated by commas (or semicolons,
// colons or tabs), the cells to its right.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/GridActions.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

inline constexpr std::string_view kCannotChangeStatus = "変更できません。";

struct InputBoxTexts {
  std::string title;
  std::string prompt;  // paragraphs separated by "\r\n\r\n"
};

// The box's title and prompt for a row: the answer key, points and aggregation rows have their
// own, every sheet row the correction's. Nothing for the header row.
std::optional<InputBoxTexts> inputBoxTexts(int row);

// The answer as items: ideographic and full-width commas become ",", the text half-width, then
// split at "," or, when that gives one item, at ";", then ":", then the tab; items trimmed.
std::vector<std::string> splitCellInput(std::string_view answer);

// Item i (from 0) goes into column col + i of the row (the name column counts as column 1);
// items beyond the last answer column are dropped. Items other than "+" and "-" (the joining
// rules) lose their measurement. The table becomes unsaved.
void applyCellInput(ResultTables& tables, CellPosition cell, std::string_view answer);

// The whole input box: on a sheet that could not be read the status kCannotChangeStatus and
// nothing else; otherwise asks (starting empty) and applies a non-empty answer. True when an
// answer was applied.
bool enterCellsByInputBox(ResultTables& tables, UserPrompts& prompts, CellPosition cell);

}  // namespace omr::reader
