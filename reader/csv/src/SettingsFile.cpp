/*
 * Builds the settings file: the score header line, then the answer key, points and aggregation
 * rows, after empty points are filled.
 */
#include "omr/reader/SettingsFile.h"

#include "CsvText.h"
#include "TableLines.h"
#include "omr/reader/ScoreFile.h"

namespace omr::reader {

std::vector<std::string> settingsFileLines(ResultTables& tables) {
  fillEmptyPoints(tables);
  std::vector<std::string> lines{joinFields(scoreHeaderFields(tables))};
  for (std::string& line : inputRowLines(tables.grid)) lines.push_back(std::move(line));
  return lines;
}

}  // namespace omr::reader
