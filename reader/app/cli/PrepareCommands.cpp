/*
 * The pdf2jpg and rotate commands share prepare. Each loads the stored settings without --set,
 * stores its angle setting, and hands a preparation function to prepare. prepare makes the output
 * folder, empties the image list, and runs the function with a prompt port that echoes main status
 * lines. It then prints the entries the run left in the image list. The exit code is Ok only when
 * the preparation started and left at least one entry.
 */
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "CliCommon.h"
#include "Commands.h"
#include "omr/reader/ImageList.h"
#include "omr/reader/ImageTools.h"
#include "omr/reader/InputPreparation.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader::cli {
namespace {

namespace fs = std::filesystem;

using Preparation = bool (*)(PreparationContext&, const std::vector<std::string>&, const std::string&);

// The entries of the image list, one per line.
std::vector<std::string> listEntries(const Settings& settings) {
  // The list text separates entries with CR LF, so a trailing carriage return is dropped and blank
  // lines are skipped.
  std::istringstream in(settings.text(setting::kTxtSource));
  std::vector<std::string> entries;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) entries.push_back(line);
  }
  return entries;
}

// Runs the preparation into an empty image list and prints what it added there, one path a line.
int prepare(const PrepareArguments& args, Settings& settings, Preparation preparation) {
  std::error_code error;
  // The error from create_directories is not checked; the is_directory test decides, and a path
  // naming an existing file is refused.
  fs::create_directories(args.outFolder, error);
  if (!fs::is_directory(args.outFolder, error)) {
    std::fprintf(stderr, "%s: not a folder\n", args.outFolder.c_str());
    return kExitRefused;
  }
  // The list is emptied first, so the printed entries are only the ones this run added.
  clearImageList(settings);
  CliPrompts prompts(std::nullopt, false);
  prompts.echoMainStatus();
  ImageTools tools(prompts, defaultImageToolSetup());
  PreparationContext context{prompts, settings, tools};
  const bool started = preparation(context, args.files, args.outFolder);
  // The tool start error is printed only when the preparation reports that it did not start.
  if (!started && !tools.lastStartError().empty()) std::fprintf(stderr, "%s\n", tools.lastStartError().c_str());

  const std::vector<std::string> made = listEntries(settings);
  for (const std::string& path : made) std::printf("%s\n", path.c_str());
  return started && !made.empty() ? kExitOk : kExitFailed;
}

}  // namespace

int runPdfToJpeg(const PrepareArguments& args) {
  Settings settings = loadCliSettings({});
  // An empty angle is stored as kNoRotation.
  settings.setText(setting::kComboRotateAngle, args.angle.empty() ? std::string(kNoRotation) : args.angle);
  return prepare(args, settings, convertPdfFiles);
}

int runRotate(const PrepareArguments& args) {
  Settings settings = loadCliSettings({});
  // rotate stores the angle exactly as given.
  settings.setText(setting::kComboImageRotate, args.angle);
  return prepare(args, settings, rotateImages);
}

}  // namespace omr::reader::cli
