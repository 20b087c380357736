#include <cstdio>
#include <filesystem>

#include "AfterSaving.h"
#include "CliCommon.h"
#include "omr/reader/RenameImages.h"

namespace omr::reader::cli {
namespace {

namespace fs = std::filesystem;

int exitCodeOf(RenameOutcome outcome) {
  switch (outcome) {
    case RenameOutcome::Completed:
      return kExitOk;
    case RenameOutcome::Failed:
      return kExitFailed;
    case RenameOutcome::NoPattern:
    case RenameOutcome::Cancelled:
    case RenameOutcome::NoOutputFolder:
      return kExitRefused;  // told already where there is something to tell
  }
  return kExitFailed;
}

}  // namespace

int copyUnderNewNames(const FinishedRun& finished, const RenameArguments& rename,
                      const std::vector<std::string>& sources, bool returnImages, const std::string& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  // The renaming asks for its output folder; the command line has answered it.
  finished.prompts.setFolderFor(kOutputFolderTitle, folder);
  ImageTools tools(finished.prompts, defaultImageToolSetup());
  const RenameRun run{finished.run.inputFileCount, finished.run.twoSided, finished.run.scanDpi,
                      finished.run.outputStems};
  // Without a work folder of its own the program keeps the log beside the copies.
  RenameContext context{finished.prompts, finished.settings, finished.tables.grid, run, folder, tools,
                        [](const fs::path& log) { std::printf("wrote %s\n", log.c_str()); }};
  const RenameFields fields{rename.pattern, rename.prefix, rename.postfix};
  const int code = exitCodeOf(RenameImages(context, fields, sources, returnImages));
  std::fflush(stdout);
  return code;
}

}  // namespace omr::reader::cli
