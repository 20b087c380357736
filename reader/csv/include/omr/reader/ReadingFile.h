#pragma once
// The reading file ("-読取値.csv"): the result table as read, for a spreadsheet and for reading
// back.

#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/ResultTables.h"

namespace omr::reader {

inline constexpr std::string_view kReadingFileSuffix = "-読取値.csv";

// The file's lines (UTF-8): header, the three input rows, one line per sheet with the readings
// of "+" and "-" runs joined into each run's last column.
std::vector<std::string> readingFileLines(const ResultTables& tables);

}  // namespace omr::reader
