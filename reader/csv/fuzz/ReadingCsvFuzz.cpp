// Any bytes opened as a reading file and imported as a key: loading must not crash or grow
// without bound, the tables must keep one shape, every result file must be made from what was
// loaded, and a reading file written from the loaded table must read back to itself once the
// first load has settled its text (undecodable bytes, labels shown by kind).

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "omr/platform/CodePage.h"
#include "omr/reader/InputRowsImport.h"
#include "omr/reader/PerAnswerFile.h"
#include "omr/reader/ReadingCsv.h"
#include "omr/reader/ReadingFile.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/ScoreFile.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/SettingsFile.h"
#include "omr/reader/TransposedLines.h"
#include "testing/ScriptedPrompts.h"

namespace {

using namespace omr::reader;

void require(bool condition) {
  if (!condition) std::abort();
}

std::string fileBytes(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return omr::platform::utf8ToCp932Lossy(text);
}

void requireOneShape(const ResultTables& tables, const LoadedReading& loaded) {
  const int cols = tables.grid.cols();
  const int questions = cols - 1 - kTrailingColumns;
  require(questions >= 0 && questions <= kMaxLoadedColumns);
  require(tables.grid.rows() == kFirstSheetRow + loaded.sheets);
  require(tables.reliGrid.rows() == tables.grid.rows() && tables.reliGrid.cols() == cols + questions);
  require(tables.csvCopyGrid.rows() == tables.grid.rows() && tables.csvCopyGrid.cols() == cols);
  require(static_cast<long long>(tables.grid.rows()) * cols <= kMaxLoadedCells);
  require(static_cast<int>(tables.markKinds.size()) == questions);
}

// Loads the bytes as a reading file into fresh tables; nothing when they are not one.
std::optional<ResultTables> load(std::string_view bytes, const Settings& settings) {
  const auto csv = parseReadingCsv(bytes);
  if (!csv) return std::nullopt;
  ResultTables tables;
  omr::reader::testing::ScriptedPrompts prompts;
  initMarks(tables, prompts, {});
  const LoadedReading loaded = loadReadingCsv(tables, settings, *csv);
  requireOneShape(tables, loaded);
  require(loaded.sheets <= static_cast<int>(csv->sheets.size()));
  return tables;
}

void makeEveryFile(ResultTables tables, const Settings& settings) {
  omr::reader::testing::ScriptedPrompts prompts;
  const std::vector<std::string> reading = readingFileLines(tables);
  require(static_cast<int>(reading.size()) == tables.grid.rows());
  (void)transposedLines(reading, tables.transposeGrid);
  const ScoreFileContent score = scoreFile(tables, prompts);
  require(static_cast<int>(score.sheets.size()) == tables.grid.rows() - kFirstSheetRow);
  require(perAnswerFileLines(tables, settings, kMaxChoicesPerQuestion).size() >= 2 + 99 + 97 + 1);
  require(settingsFileLines(tables).size() == 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Settings settings;
  settings.setChecked(setting::kChkTen, size > 0 && (data[0] & 1) != 0);

  std::optional<ResultTables> first = load(bytes, settings);
  if (first) {
    const ResultTables before = *first;
    const ImportResult imported = importInputRowsFromBytes(first->grid, bytes);
    require(imported.outcome == ImportOutcome::Imported && imported.rowsFilled <= 3);
    require(first->grid.rows() == before.grid.rows() && first->grid.cols() == before.grid.cols());
    makeEveryFile(*first, settings);

    const std::optional<ResultTables> written = load(fileBytes(readingFileLines(*first)), settings);
    require(written.has_value());
    const std::vector<std::string> settled = readingFileLines(*written);
    const std::optional<ResultTables> again = load(fileBytes(settled), settings);
    require(again && readingFileLines(*again) == settled);
  } else {
    TextGrid grid(kFirstSheetRow, 5);
    require(importInputRowsFromBytes(grid, bytes).outcome == ImportOutcome::NotResultFile);
  }
  return 0;
}
