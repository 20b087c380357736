/*
 * Checks a layout file in two stages. layoutFileProblem checks that a name is given and that it
 * names a regular file. layoutContentProblem checks that the bytes can be read, then that the text
 * check passes, then that the value check passes. It appends the file path to any problem it
 * finds.
 */
#include "omr/reader/LayoutFileCheck.h"

#include <cstring>

#include "LayoutTextCheck.h"
#include "LayoutValueCheck.h"
#include "omr/platform/Files.h"
#include "omr/reader/InputList.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader {

std::optional<std::string> layoutFileProblem(std::string_view layoutFile) {
  // A name made only of spaces counts as no name, since trimmed removes spaces.
  if (trimmed(layoutFile).empty()) return std::string("マーク情報ファイルを指定してください");
  const std::string path(layoutFile);
  std::error_code error;
  // The error_code form does not throw: a missing path, a folder and an unreadable path all fail
  // alike.
  if (!std::filesystem::is_regular_file(path, error))
    return "マーク情報ファイルが存在しません：" + path;
  return std::nullopt;
}

std::optional<std::string> layoutFileProblem(const Settings& settings) {
  return layoutFileProblem(settings.text(setting::kIniFile));
}

std::optional<std::string> layoutContentProblem(const std::filesystem::path& layoutFile) {
  const platform::FileBytes read = platform::readFileBytes(layoutFile);
  std::optional<std::string> problem;
  if (read.outcome != platform::ReadOutcome::Read) {
    problem =
        "マーク情報ファイルを読み込めません（" + std::string(std::strerror(read.error)) + "）";
  } else {
    problem = layoutTextProblem(read.bytes);
    // Values are checked only after the text passes, since the profile reader cannot take apart
    // text that fails that check.
    if (!problem) problem = layoutValueProblem(layoutFile);
  }
  if (!problem) return std::nullopt;
  return *problem + "：" + layoutFile.string();
}

}  // namespace omr::reader
