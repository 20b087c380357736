#pragma once
// The reading file ("-読取値.csv"): the result table as read, for a spreadsheet and for reading
// back. CP932, CR LF, fields joined by "," without quoting.

#include <filesystem>
#include <string>
#include <vector>

#include "omr/platform/Result.h"
#include "omr/reader/ResultTables.h"

namespace omr::reader {

inline constexpr std::string_view kReadingFileSuffix = "-読取値.csv";

// The file's lines (UTF-8): header, the three input rows, one line per sheet with the readings
// of "+" and "-" runs joined into each run's last column.
std::vector<std::string> readingFileLines(const ResultTables& tables);

// Writes the lines atomically and marks the table as saved.
platform::Status writeReadingFile(const std::filesystem::path& file, ResultTables& tables);

}  // namespace omr::reader
