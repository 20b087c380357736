#pragma once
// A finished run for the digital scoring panel's tests: scans named s1.jpg, s2.jpg, ... (front
// and back alternating when two-sided), a result table with one row per sheet under the given
// headings, and a temporary cut-out folder to put cut-outs into.

#include <string>
#include <vector>

#include "omr/reader/BatchRun.h"
#include "omr/reader/ResultTables.h"
#include "omr/testing/TempDir.h"

namespace omr::reader::testing {

struct DigitalRun {
  // `headings` are the result table's columns from 1 on; the areas are those of `comboEntries`.
  DigitalRun(int sheets, bool twoSided, std::vector<std::string> headings,
             std::vector<std::string> comboEntries, int frontAreas = 0) {
    const int scans = twoSided ? 2 * sheets : sheets;
    for (int i = 1; i <= scans; ++i) run.inputFiles.push_back("/scans/s" + std::to_string(i) + ".jpg");
    run.inputFileCount = scans;
    run.twoSided = twoSided;
    run.frontImageAreaCount = frontAreas;
    run.cutOutFolder = folder.path().string();
    run.digitalComboEntries = std::move(comboEntries);
    tables.grid = TextGrid(kFirstSheetRow + sheets, static_cast<int>(headings.size()) + 1);
    for (std::size_t c = 0; c < headings.size(); ++c) {
      tables.grid.setText(kHeaderRow, static_cast<int>(c) + 1, headings[c]);
    }
  }

  // Puts a cut-out file into the folder (its contents do not matter to the model).
  void cutOut(const std::string& name, const std::string& bytes = "jpeg") const {
    folder.write(name, bytes);
  }
  // The result table's cell of sheet `sheet` (from 1) in column `col`.
  const std::string& tableCell(int sheet, int col) const {
    return tables.grid.text(kAggregationRow + sheet, col);
  }
  void setTableCell(int sheet, int col, std::string text) {
    tables.grid.setText(kAggregationRow + sheet, col, std::move(text));
  }

  omr::testing::TempDir folder;
  RunWideState run;
  ResultTables tables;
};

}  // namespace omr::reader::testing
