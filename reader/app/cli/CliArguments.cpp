#include "CliArguments.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace omr::reader::cli {

std::optional<ReadArguments> parseReadArguments(const std::vector<std::string>& args, std::string& error) {
  ReadArguments read;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    if (arg == "--layout" || arg == "--layout2" || arg == "--cutouts" || arg == "--out" ||
        arg == "--jobs" || arg == "--set") {
      const auto text = value();
      if (!text) return std::nullopt;
      if (arg == "--layout") read.layout = *text;
      if (arg == "--layout2") read.layout2 = *text;
      if (arg == "--cutouts") read.cutOutFolder = *text;
      if (arg == "--out") read.outBase = *text;
      if (arg == "--jobs") {
        const auto [end, failure] = std::from_chars(text->data(), text->data() + text->size(), read.jobs);
        if (failure != std::errc() || end != text->data() + text->size() || read.jobs < 1) {
          error = "--jobs needs a whole number of 1 or more";
          return std::nullopt;
        }
      }
      if (arg == "--set") {
        const std::size_t equals = text->find('=');
        if (equals == std::string::npos || equals == 0) {
          error = "--set needs NAME=VALUE";
          return std::nullopt;
        }
        read.settings.emplace_back(text->substr(0, equals), text->substr(equals + 1));
      }
    } else if (arg == "--debug") {
      read.debug = true;
    } else if (arg == "--overwrite") {
      read.overwrite = true;
    } else if (arg.rfind("--", 0) == 0) {
      error = "unknown option " + arg;
      return std::nullopt;
    } else {
      read.inputs.push_back(arg);
    }
  }
  if (read.layout.empty() || read.outBase.empty() || read.inputs.empty()) {
    error = "read needs --layout, --out and at least one image or folder";
    return std::nullopt;
  }
  return read;
}

std::vector<std::string> expandInputs(const std::vector<std::string>& inputs) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const std::string& input : inputs) {
    std::error_code error;
    if (!fs::is_directory(input, error)) {
      files.push_back(input);
      continue;
    }
    std::vector<std::string> inside;
    for (const auto& entry : fs::directory_iterator(input, error)) {
      if (!entry.is_directory(error)) inside.push_back(entry.path().string());
    }
    std::sort(inside.begin(), inside.end());
    files.insert(files.end(), inside.begin(), inside.end());
  }
  return files;
}

}  // namespace omr::reader::cli
