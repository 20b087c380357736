#pragma once
// What a key or a click on the result table asks the panel to do, and the kinds of cell the
// bindings tell apart. GridKeys.h and GridClicks.h map events to these actions; the window
// carries them out with CellEdits.h, InPlaceEditor.h, CellInputBox.h and RedCells.h.

#include <string>
#include <utility>
#include <vector>

#include "omr/reader/ResultTables.h"

namespace omr::reader {

struct CellPosition {
  int row = 0;
  int col = 0;
  friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

enum class GridActionKind {
  None,              // nothing for the panel to do (plain arrows move the cursor by themselves)
  OpenEditor,        // lay the in-place editor over the cell, holding `text`
  AskClear,          // confirmAndClearCell
  OpenInputBox,      // enterCellsByInputBox
  ShowScannedImage,  // the sheet's scan at the cell's question in the image viewer
  ShowDigitalScore,  // the digital scoring panel scrolled to the cell's sheet and image area
  OpenScannedFiles,  // scannedFilesOfRow in the associated application
  NextRedCell,       // nextRedCell, then show that cell (cellShowAction)
  PreviousRedCell,   // previousRedCell, then show that cell
  HideImageViewer,   // hiding a viewer that is not shown does nothing
  ShowStatus,        // put `text` on the panel's status line
};

struct GridAction {
  GridAction() = default;
  // Implicit, so that `{GridActionKind::AskClear}` reads as the action it names.
  GridAction(GridActionKind actionKind, std::string actionText = {}, bool textSelected = false,
             bool byEnter = false)
      : kind(actionKind),
        text(std::move(actionText)),
        selectAll(textSelected),
        openedByEnter(byEnter) {}

  GridActionKind kind = GridActionKind::None;
  std::string text;            // OpenEditor: the editor's text; ShowStatus: the status text
  bool selectAll = false;      // OpenEditor: the text starts selected (else the caret at its end)
  bool openedByEnter = false;  // OpenEditor: pass to InPlaceEditor::open
  friend bool operator==(const GridAction&, const GridAction&) = default;
};

// A cell of a sheet row in an answer column (digital-scoring columns included).
bool isSheetAnswerCell(const TextGrid& grid, CellPosition cell);
// A cell the in-place editor may open on: below the header, in an answer column, never the
// name column or the two trailing columns (rotation flag, skew).
bool isEditableCell(const TextGrid& grid, CellPosition cell);
// A sheet row whose image could not be read ("-1" as its first measurement).
bool isUnreadableSheet(const ResultTables& tables, int row);

// How a sheet's answer cell is shown: a digital-scoring column in the digital scoring panel,
// any other in the image viewer.
GridAction cellShowAction(const TextGrid& grid, CellPosition cell);

// The scan(s) of a sheet row from the run's input list: one file, or front and back when
// two-sided. Files the list no longer has are left out.
std::vector<std::string> scannedFilesOfRow(const std::vector<std::string>& inputFiles,
                                           bool twoSided, int row);

}  // namespace omr::reader
