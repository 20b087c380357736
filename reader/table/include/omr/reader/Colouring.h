#pragma once
// Judging the result table against the thresholds without reading any image again: doubtful
// cells become "-1", cells are coloured by their measured density, multi-answer cells are
// rebuilt from their dot counts. Works on the measurements and first readings the tables keep.

#include <optional>
#include <string_view>

#include "omr/platform/Result.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/Settings.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

inline constexpr std::string_view kReReadQuestion =
    "現在のしきい値を用いてﾏｰｸ読み取り処理を再実行します (赤色セルの読取値は全て -1 "
    "にセットされます)。よろしいですか？";

// Multi-answer columns are widened to show their labels side by side.
inline constexpr int kMultiAnswerColumnWidthPixels = 42;

// Sets to "-1" every single-answer cell of a sheet row whose measured density is below the
// no-mark threshold (measurement cells left empty are not judged). Fails, changing nothing,
// when the threshold is not a number.
platform::Status noMarkValue(ResultTables& tables, const Settings& settings);

// Recolours the sheet rows and rebuilds the multi-answer cells; records whether the table has a
// multi-answer column. A threshold that is not a number stops the walk (cells done so far
// stay) and puts kInvalidThresholdMessage on the main message line.
platform::Status paintColor(ResultTables& tables, const Settings& settings, UserPrompts& prompts);

struct UpdateOutcome {
  // Positions for the density sliders, where their texts are numbers.
  std::optional<int> noMarkSlider;
  std::optional<int> faintMarkSlider;
  bool painted = false;
};

// The panel's update: the sliders follow the density texts, then the table is recoloured.
UpdateOutcome updateColors(ResultTables& tables, const Settings& settings, UserPrompts& prompts);

// Re-reading with the current thresholds: after the user confirms, every "-1" cell of a sheet
// row gets back its first reading and measurement, the table is updated and the no-mark rule
// applied again. Nothing when declined.
std::optional<UpdateOutcome> reRead(ResultTables& tables, const Settings& settings,
                                    UserPrompts& prompts);

}  // namespace omr::reader
