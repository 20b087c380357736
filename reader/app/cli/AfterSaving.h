#pragma once
// What `read` does after the result files are written: the return images beside the score file,
// and copies of the scans (and return images) under names built from the readings.

#include <string>
#include <vector>

#include "CliArguments.h"
#include "CliPrompts.h"
#include "omr/reader/BatchRun.h"
#include "omr/reader/ResultSaving.h"
#include "omr/reader/ReturnImages.h"

namespace omr::reader::cli {

struct FinishedRun {
  CliPrompts& prompts;
  const Settings& settings;
  const ResultTables& tables;
  const RunWideState& run;
};

// Draws one return image per scan into BASE-返却 and binds them into BASE.pdf there, printing
// each path; kExitFailed (with the images missing told) when an image or the PDF was not made.
int writeReturnImages(const FinishedRun& finished, const SavedResults& scored, ReturnImagesMade& made);

// Copies `sources` (the scans, or with `returnImages` the return images, which also get a PDF
// each) into `folder` under their new names; the copies are logged in log.txt there.
int copyUnderNewNames(const FinishedRun& finished, const RenameArguments& rename,
                      const std::vector<std::string>& sources, bool returnImages, const std::string& folder);

}  // namespace omr::reader::cli
