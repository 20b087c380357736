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

// --rename: copies of the scans (and return images) under names built from the readings.
struct RenameArguments {
  std::string pattern;
  std::string folder;  // --rename-to
  std::string prefix;
  std::string postfix;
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
  bool returnImages = false;  // implies the score file
  std::optional<RenameArguments> rename;
  std::vector<std::string> inputs;  // images and folders
};

struct RescoreArguments {
  std::string readingFile;
  std::optional<std::string> layout;        // else the stored layout setting
  std::optional<std::string> imagesFolder;  // else the reading file's folder
  bool reread = false;                      // the scans are read again, the file's values put back
  std::vector<std::string> rereadInputs;    // with reread: images and folders
  SettingAssignments settings;
  OutputOptions output;
};

// pdf2jpg: PDFs to JPEG images, optionally turned; rotate: images turned.
struct PrepareArguments {
  std::vector<std::string> files;
  std::string outFolder;
  std::string angle;  // pdf2jpg: "" = not turned
};

// `omrex-cli read ...` / `omrex-cli rescore ...` / `pdf2jpg` / `rotate`; nothing (and a message in `error`) when the
// arguments are wrong.
std::optional<ReadArguments> parseReadArguments(const std::vector<std::string>& args, std::string& error);
std::optional<RescoreArguments> parseRescoreArguments(const std::vector<std::string>& args,
                                                      std::string& error);
std::optional<PrepareArguments> parsePdfToJpegArguments(const std::vector<std::string>& args,
                                                        std::string& error);
std::optional<PrepareArguments> parseRotateArguments(const std::vector<std::string>& args, std::string& error);

// The image list: files as given, folders replaced by the files directly inside them, sorted by
// name as a folder listing shows them.
std::vector<std::string> expandInputs(const std::vector<std::string>& inputs);

}  // namespace omr::reader::cli
