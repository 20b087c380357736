#pragma once
// The command lines of omrex-cli's subcommands.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace omr::reader::cli {

using SettingAssignments = std::vector<std::pair<std::string, std::string>>;  // --set NAME=VALUE

// Which result files to write and from what: shared by read and rescore.
struct OutputOptions {
  std::string outBase;
  std::optional<std::string> keyFile;  // input rows imported before saving
  bool score = false;                  // the score file as well
  std::optional<int> countMax;         // the per-answer file, with this many numbered answers
  bool exportSettings = false;         // the settings file
  bool overwrite = false;              // answer Yes to the overwrite questions
};

struct ReadArguments {
  std::string layout;
  std::string layout2;
  std::optional<std::string> cutOutFolder;
  bool debug = false;
  int jobs = 0;  // 0 = one per core
  SettingAssignments settings;
  bool answerSheetFirst = false;  // the first sheet becomes the answer key
  bool pointsSheetFirst = false;  // the (then) first sheet becomes the points
  OutputOptions output;
  std::vector<std::string> inputs;  // images and folders
};

struct RescoreArguments {
  std::string readingFile;
  std::optional<std::string> layout;        // else the stored layout setting
  std::optional<std::string> imagesFolder;  // else the reading file's folder
  SettingAssignments settings;
  OutputOptions output;
};

// `omrex-cli read ...` / `omrex-cli rescore ...`; nothing (and a message in `error`) when the
// arguments are wrong.
std::optional<ReadArguments> parseReadArguments(const std::vector<std::string>& args, std::string& error);
std::optional<RescoreArguments> parseRescoreArguments(const std::vector<std::string>& args,
                                                      std::string& error);

// The image list: files as given, folders replaced by the files directly inside them, sorted by
// name as a folder listing shows them.
std::vector<std::string> expandInputs(const std::vector<std::string>& inputs);

}  // namespace omr::reader::cli
