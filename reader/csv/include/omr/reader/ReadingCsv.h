#pragma once
// A reading file read back into the result table: its lines as the table's header, input rows
// and sheet rows, placed as if a batch run had read every sheet with full certainty.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/ResultTables.h"
#include "omr/reader/Settings.h"

namespace omr::reader {

// The mark density and marked count of a cell loaded from a file: no measurement exists.
inline constexpr std::string_view kNoMeasurement = "999";

// A file could hold far more than any sheet has; beyond these the table is not grown (about a
// hundred bytes a cell over the companion tables).
inline constexpr int kMaxLoadedColumns = 20'000;
inline constexpr long long kMaxLoadedCells = 2'000'000;

struct ReadingCsv {
  std::vector<std::string> header;  // the heading line's fields, "列番号" first
  // Answer key, points and aggregation lines met before the first sheet line (a later line with
  // the same label replaces an earlier one).
  std::array<std::optional<std::vector<std::string>>, 3> inputRows;
  std::vector<std::vector<std::string>> sheets;  // image name, then the readings
};

// The file's lines when its first line begins with "列番号"; nothing otherwise. Blank lines are
// skipped; fields lose the blanks around them.
std::optional<ReadingCsv> parseReadingCsv(std::string_view cp932Bytes);

struct LoadedReading {
  int sheets = 0;
  bool cut = false;  // columns or sheet lines beyond the limits were left out
};

// Fills a table emptied by initMarks: every line gets as many question columns as the widest
// line has fields after the name; input rows as given; each sheet placed with its readings as
// answers of kind 0, density "999", marked count "1", rotation 0 and skew -1, and its fields
// kept in the CSV copy; the heading's fields as column headers (a "*" header widens its column
// for the labels of a multi-answer question).
LoadedReading loadReadingCsv(ResultTables& tables, const Settings& settings, const ReadingCsv& csv);

}  // namespace omr::reader
