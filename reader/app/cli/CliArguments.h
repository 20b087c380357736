#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace omr::reader::cli {

struct ReadArguments {
  std::string layout;
  std::string layout2;
  std::optional<std::string> cutOutFolder;
  bool debug = false;
  int jobs = 0;  // 0 = one per core
  std::vector<std::pair<std::string, std::string>> settings;  // --set NAME=VALUE
  bool overwrite = false;
  std::string outBase;
  std::vector<std::string> inputs;  // images and folders
};

// `omrex-cli read ...`; nothing (and a message in `error`) when the arguments are wrong.
std::optional<ReadArguments> parseReadArguments(const std::vector<std::string>& args, std::string& error);

// The image list: files as given, folders replaced by the files directly inside them, sorted by
// name as a folder listing shows them.
std::vector<std::string> expandInputs(const std::vector<std::string>& inputs);

}  // namespace omr::reader::cli
