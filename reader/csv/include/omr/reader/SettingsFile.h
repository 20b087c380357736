#pragma once
// The settings file ("-設定値.csv"): the answer key, points and aggregation rules alone, to be
// imported into another table.

#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/ResultTables.h"

namespace omr::reader {

inline constexpr std::string_view kSettingsFileSuffix = "-設定値.csv";

// Fills empty points of scored columns with "1" (as the score file does), then gives the score
// file's header line and the three input rows (UTF-8).
std::vector<std::string> settingsFileLines(ResultTables& tables);

}  // namespace omr::reader
