#pragma once
// The result panel's status line for the cell under the mouse or the cursor.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/ResultTables.h"
#include "omr/reader/Settings.h"

namespace omr::reader {

inline constexpr std::string_view kDotCountsLead = "ﾄﾞｯﾄ数(●=ﾏｰｸ有、▲=薄いﾏｰｸ)=";
inline constexpr std::string_view kDensityLead = "ﾏｰｸ濃度=";

// The text for cell (row, col): the density of a single-answer cell, the dot counts of a
// multi-answer cell with ● for marked and ▲ for near-threshold choices, the image name(s) for
// the name and skew columns, empty elsewhere. inputFiles holds the run's images in order (front,
// back, front, ... when two-sided). Nothing when the dot-count thresholds are not numbers (the
// line keeps what it shows).
std::optional<std::string> cellStatusText(const ResultTables& tables, const Settings& settings,
                                          int row, int col,
                                          const std::vector<std::string>& inputFiles,
                                          bool twoSided);

}  // namespace omr::reader
