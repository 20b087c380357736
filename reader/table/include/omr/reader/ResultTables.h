#pragma once
// The result panel's model: the visible result table and its hidden companions, the question
// kinds of the last placed sheet, the layout definitions the panel works from, and the panel's
// own small state. Windows show it; every rule that reads or changes it is a free function.

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/TextGrid.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

// Rows of the result table: the header, three input rows, then one row per sheet.
inline constexpr int kHeaderRow = 0;
inline constexpr int kAnswerKeyRow = 1;
inline constexpr int kPointsRow = 2;
inline constexpr int kAggregationRow = 3;
inline constexpr int kFirstSheetRow = 4;

inline constexpr std::string_view kResultPanelCaption = "結果表示";
inline constexpr std::string_view kAnswerKeyRowLabel = "正答入力";
inline constexpr std::string_view kPointsRowLabel = "配点入力";
inline constexpr std::string_view kAggregationRowLabel = "集計入力";

// One answer oval of a layout's [MARK] section: question, choice, centre and kind. In a
// two-sided layout the back's question numbers follow the front's.
struct MarkDefinition {
  int question = 0;
  int choice = 0;
  int x = 0;
  int y = 0;
  int kind = 0;
  friend bool operator==(const MarkDefinition&, const MarkDefinition&) = default;
};

// One rectangle of a layout's [IMAGEAREA] section: its running number (the back's follow the
// front's) and its corners x1, y1, ..., x4, y4.
struct ImageAreaDefinition {
  int number = 0;
  std::array<int, 8> corners{};
  friend bool operator==(const ImageAreaDefinition&, const ImageAreaDefinition&) = default;
};

struct ResultTables {
  TextGrid grid;           // shown: readings, header and input rows, judgement colours
  TextGrid reliGrid;       // per cell what the engine measured; marked counts to the right
  TextGrid saveGrid;       // the readings as first read
  TextGrid saveReliGrid;   // the measurements as first read
  TextGrid csvCopyGrid;    // the table as loaded from a reading file
  TextGrid transposeGrid;  // scratch table for writing files with rows and columns swapped

  std::map<int, std::string> readErrorReasons;  // sheet row -> why its image could not be read
  std::vector<std::string> markKinds;  // kind of the question in column i at index i - 1
  bool saved = false;                  // the reading file was written since the last fill
  std::string txtDest;                 // base name chosen in the last save dialog
  std::vector<MarkDefinition> markDefinitions;
  std::vector<ImageAreaDefinition> imageAreaDefinitions;

  std::string caption;                // the panel's caption
  bool hasMultiAnswerColumn = false;  // from the last colouring: show the dot-count thresholds
};

// The layout file(s) of the run; `back` is empty for one-sided sheets.
struct LayoutFiles {
  std::filesystem::path front;
  std::filesystem::path back;
};

// Prepares an empty table for a new run: the result table and the measurements emptied to the
// header and the three labelled input rows, the caption set, the panel's status line cleared and
// the layout definitions read afresh.
void initMarks(ResultTables& tables, UserPrompts& prompts, const LayoutFiles& layoutFiles);

// Prepares a table loaded from a reading file to be read again: back to the header and input
// rows, which keep what they hold.
void reuseMarks(ResultTables& tables);

}  // namespace omr::reader
