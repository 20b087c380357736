#include <cstdio>

#include "AfterSaving.h"
#include "CliCommon.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader::cli {
namespace {

ReturnImageRun returnImageRunOf(const RunWideState& run) {
  return ReturnImageRun{run.inputFiles, run.twoSided, run.frontFieldCount, run.frontImageAreaCount, run.scanDpi};
}

// Prints what was made; every scan without its return image is told.
bool reportMade(const ReturnImagesMade& made, const std::vector<std::string>& scans, const ImageTools& tools) {
  bool complete = true;
  for (std::size_t i = 0; i < made.images.size(); ++i) {
    if (!made.images[i].empty()) {
      std::printf("wrote %s\n", made.images[i].c_str());
      continue;
    }
    complete = false;
    const std::string scan = i < scans.size() ? scans[i] : "(no scan)";
    const std::string& why = tools.lastStartError();
    std::fprintf(stderr, "%s: no return image made%s%s\n", scan.c_str(), why.empty() ? "" : ": ", why.c_str());
  }
  if (made.pdf.empty()) {
    std::fprintf(stderr, "%s: no PDF of the return images made\n", made.folder.c_str());
    return false;
  }
  std::printf("wrote %s\n", made.pdf.c_str());
  return complete;
}

}  // namespace

int writeReturnImages(const FinishedRun& finished, const SavedResults& scored, ReturnImagesMade& made) {
  ImageTools tools(finished.prompts, defaultImageToolSetup());
  ReturnImagesContext context{finished.prompts, finished.settings, finished.tables, tools,
                              returnImageRunOf(finished.run), finished.settings.text(setting::kIniFile)};
  made = makeReturnImages(context, scored.target.folder, scored.target.baseName, scored.sheets);
  const bool complete = reportMade(made, finished.run.inputFiles, tools);
  std::fflush(stdout);
  return complete ? kExitOk : kExitFailed;
}

}  // namespace omr::reader::cli
