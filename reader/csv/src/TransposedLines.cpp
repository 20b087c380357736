/*
 * Turns CSV lines round so that each column becomes a line, passing the fields through a TextGrid
 * used as scratch. Fields are split without any trimming, and the widest line sets the number of
 * output lines. Example: "a,b,c" and "d,e" give "a,d", "b,e" and "c,".
 */
#include "omr/reader/TransposedLines.h"

#include <algorithm>

#include "CsvText.h"

namespace omr::reader {
namespace {

// Unlike splitFields, the fields are kept exactly as written: the file is only turned round.
std::vector<std::string> fieldsAsWritten(const std::string& line) {
  // Each separator ends one field, so "a,,b" gives "a", "" and "b", a trailing separator gives a
  // final empty field, and an empty line gives one empty field.
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(kFieldSeparator, start);
    fields.push_back(line.substr(start, end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

}  // namespace

std::vector<std::string> transposedLines(const std::vector<std::string>& lines, TextGrid& scratch) {
  std::vector<std::vector<std::string>> split;
  std::size_t widest = 0;
  for (const std::string& line : lines) {
    split.push_back(fieldsAsWritten(line));
    widest = std::max(widest, split.back().size());
  }
  // The rows are dropped before the width is set and then added back; cells a short line does not
  // reach are only left unset, and the transposed score-file test shows them coming out empty.
  scratch.setRows(0);
  scratch.setCols(static_cast<int>(widest));
  scratch.setRows(static_cast<int>(lines.size()));
  for (int row = 0; row < scratch.rows(); ++row) {
    auto& fields = split[static_cast<std::size_t>(row)];
    for (std::size_t col = 0; col < fields.size(); ++col) scratch.setText(row, static_cast<int>(col), std::move(fields[col]));
  }
  std::vector<std::string> turned;
  for (int col = 0; col < scratch.cols(); ++col) {
    std::vector<std::string> fields;
    for (int row = 0; row < scratch.rows(); ++row) fields.push_back(scratch.text(row, col));
    turned.push_back(joinFields(fields));
  }
  return turned;
}

}  // namespace omr::reader
