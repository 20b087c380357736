/*
 * Makes the return images for a scored run. It copies the run-wide state into a ReturnImageRun and
 * calls makeReturnImages with the score file's folder, base name and sheets. It then prints the
 * path of each file made and turns any recorded problem into kExitFailed. The caller gets the full
 * result back through made.
 */
#include <cstdio>

#include "AfterSaving.h"
#include "CliCommon.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader::cli {
namespace {

ReturnImageRun returnImageRunOf(const RunWideState& run) {
  return ReturnImageRun{run.inputFiles, run.outputStems, run.twoSided, run.frontFieldCount, run.frontImageAreaCount,
                        run.scanDpi};
}

// Prints what was made. What was not made has been told already (one warning listing it all).
bool reportMade(const ReturnImagesMade& made) {
  for (const std::string& image : made.images) {
    // An empty entry stands for an image that was not made, so nothing is printed for it.
    if (!image.empty()) std::printf("wrote %s\n", image.c_str());
  }
  if (!made.pdf.empty()) std::printf("wrote %s\n", made.pdf.c_str());
  // Success requires no problems at all, even if some images and the PDF were written and printed.
  return made.problems.empty();
}

}  // namespace

int writeReturnImages(const FinishedRun& finished, const SavedResults& scored, ReturnImagesMade& made) {
  ImageTools tools(finished.prompts, defaultImageToolSetup());
  ReturnImagesContext context{finished.prompts, finished.settings, finished.tables, tools,
                              returnImageRunOf(finished.run), finished.settings.text(setting::kIniFile)};
  made = makeReturnImages(context, scored.target.folder, scored.target.baseName, scored.sheets);
  const bool complete = reportMade(made);
  std::fflush(stdout);
  return complete ? kExitOk : kExitFailed;
}

}  // namespace omr::reader::cli
