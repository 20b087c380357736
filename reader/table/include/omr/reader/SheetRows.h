#pragma once
// Writing the readings of one sheet into the result table and its measurements: sheet s lives
// in row s + 3 (s counts from 1).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "omr/platform/Result.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/Settings.h"

namespace omr::reader {

// What the engine reported for one sheet; the lists are comma lists, one entry per question.
struct SheetReading {
  std::string displayName;
  std::string result;        // 1-based choice per question, -1 for none
  std::string reliability;   // mark density per question
  std::string markedCounts;  // choices judged marked per question
  int rotationFlag = 0;
  int skew = -1;
  std::string markKinds;  // question kinds 0..8
  bool distortedPrint = false;  // scaled or distorted print: its skew cell is painted light red
};

// Column widths of the question columns by the highest question index n (questions - 1).
inline constexpr int kNarrowQuestionPixels = 18;  // n below 101
inline constexpr int kMediumQuestionPixels = 24;  // n from 101 to 1000
inline constexpr int kWideQuestionPixels = 30;    // n above 1000
inline constexpr int kNameColumnPixels = 72;
inline constexpr int kSkewColumnPixels = 30;

// Sizes the tables to the sheet's questions, writes the row's name, labels (by kind, "10" as
// "0" for kind 0 when chkTen is on), rotation flag and skew, the header row, and the densities
// and marked counts of the measurements. A sheet index below 1 is ignored.
void placeSheetResult(ResultTables& tables, const Settings& settings, int sheet,
                      const SheetReading& reading);

// Puts each multi-answer question's dot list (comma list, one count per choice) into the
// measurements and marks its heading with "*". Questions are 0-based numbers as text; entries
// outside the table are ignored.
void placeMultiAnswers(ResultTables& tables, int sheet, const std::vector<std::string>& questions,
                       const std::vector<std::string>& dotLists);

// A row for an image that could not be read: the name, and "-1" as its first measurement.
void placeErrorRow(ResultTables& tables, int index, std::string_view displayName);

// Inserts one empty result-table column at `position` with the given width.
void insertGridColumn(ResultTables& tables, int position, int widthTwips);

inline constexpr std::string_view kReadingFileHeading = "列番号";

// Copies the answers of a reading file (CP932, one line per row) back into the sheet rows whose
// name matches a line's first field. A file whose first line does not begin with the column-
// number heading changes nothing. Fails only when the file cannot be read.
// An answer that differs from the row's reading (after the no-mark rule of `settings`) was
// corrected by hand: its measurement becomes "999", so that the no-mark rule and re-reading
// keep it and the first readings kept afterwards hold it as the value to return to.
platform::Status restoreFromCsv(ResultTables& tables, const std::filesystem::path& file,
                                const Settings& settings);

// The end of filling a table by a run: unreadable sheets ("-1" as the first measurement) get
// "-1" in every answer cell and measurement and a light-red name cell; the readings are kept as
// first read; the no-mark rule and the colouring are applied; the table counts as unsaved.
platform::Status finishFilling(ResultTables& tables, const Settings& settings,
                               UserPrompts& prompts);

}  // namespace omr::reader
