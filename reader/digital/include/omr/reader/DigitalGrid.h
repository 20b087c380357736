#pragma once
// The digital scoring panel's model: for one image area, every sheet's cut-out beside a score
// cell. Scores are copies; the result table's "デn" columns are the authority, every fill
// reloads from them and every edit writes back to them.
//
// A sheet whose cut-out is missing (an unreadable sheet has none) still gets its row, with
// kNoCutOutText in place of the picture, so the sheets after it stay reachable. Only rows whose
// score was loaded from the result table are ever written back: a row the table did not fill
// never empties a score entered there or reopened from a reading file.

#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/BatchRun.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

inline constexpr std::string_view kDigitalPanelCaption = "デジタル採点";
inline constexpr std::string_view kNoCutOutText = "画像なし";
inline constexpr std::string_view kNoCutOutsWarning =
    "デジタル採点の対象となる切り出し画像が作成されておりません。";
inline constexpr std::string_view kScoreEntryTitle = "点数入力";
inline constexpr std::string_view kScoreEntryPrompt =
    "半角数字で点数を入力してください。\r\n\r\nカンマ/タブ区切りで複数列に連続入力できます。";

// The grid's columns and their starting widths in pixels; the picture column takes the width of
// the area's cut-outs once one is measured.
inline constexpr int kNameColumn = 0;
inline constexpr int kPictureColumn = 1;
inline constexpr int kScoreColumn = 2;
inline constexpr int kDigitalColumnCount = 3;
inline constexpr std::string_view kDigitalHeadings[kDigitalColumnCount] = {"ﾌｧｲﾙ名", "切り出し画像",
                                                                            "点数"};
inline constexpr int kDigitalColumnPixels[kDigitalColumnCount] = {100, 400, 50};

struct DigitalRow {
  std::string fileName;         // column 0: the cut-out's file name, kept for a missing one too
  std::string cutOutPath;       // where the cut-out is, or would be
  bool hasCutOut = false;       // false: column 1 shows kNoCutOutText
  std::string score;            // column 2
  bool scoreFromTable = false;  // loaded from the result table, so written back to it
};

class DigitalGrid {
 public:
  DigitalGrid(ResultTables& tables, const RunWideState& run) : m_tables(tables), m_run(run) {}

  // After a run: remembers the cut-out folder and empties the grid.
  void initGrid(std::string cutOutFolder);
  // Fills the grid for area `area` (from 0): one row per sheet of the result table.
  void showGrid(int area);
  // For a click or key in the result table's cell (tableRow, "デn"): fills area n - 1 and marks
  // the sheet's row. False (nothing changed) when the run has no such area.
  bool scrollGrid(int tableRow, int digitalColumn);

  // Copies every row's score into each result-table column headed with the shown area's label.
  void writeBackScores();
  // The score entry dialog on sheet row `row`; true when scores were taken.
  bool inputScores(int row, UserPrompts& prompts);
  // Piece i of the answer (split as the result table's input box splits) goes into the score
  // of row + i while that row exists; the rest is dropped. Then writes back.
  void applyScores(int row, std::string_view answer);

  // Grid rows count from 1, as the panel shows them under its header row.
  int rowCount() const { return static_cast<int>(m_rows.size()); }
  const DigitalRow& row(int row) const { return m_rows.at(static_cast<std::size_t>(row - 1)); }
  // The text a cell shows: the file name, kNoCutOutText for a missing picture, the score.
  std::string cellText(int row, int col) const;
  // Sets column 2 of the row; the result table is written by writeBackScores.
  void setScore(int row, std::string text);
  // Empties the cell the panel shows (Delete and Backspace, after their question).
  void clearCell(int row, int col);

  int area() const { return m_area; }  // -1 before the first fill
  const std::string& cutOutFolder() const { return m_cutOutFolder; }
  // The row scrollGrid marked (its name shown in red); 0 for none.
  int markedRow() const { return m_markedRow; }
  // The first row that has a cut-out; 0 when none has. The panel sizes the picture column and
  // every row after it.
  int firstRowWithCutOut() const;
  // The scan a click on the row's name opens; empty when the run has none.
  std::string scanOfRow(int row) const;

 private:
  int scoreColumnOf(int area) const;
  bool hasRow(int row) const { return row >= 1 && row <= rowCount(); }

  ResultTables& m_tables;
  const RunWideState& m_run;
  std::string m_cutOutFolder;
  std::vector<DigitalRow> m_rows;
  int m_area = -1;
  int m_filledTableRows = 0;  // the result table's row count when the grid was filled
  int m_markedRow = 0;
};

}  // namespace omr::reader
