/*
 * Tells why the layout file named in the settings cannot be used: it is unnamed, or no regular
 * file exists at that path.
 */
#include "omr/reader/LayoutFileCheck.h"

#include <filesystem>

#include "omr/reader/InputList.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader {

std::optional<std::string> layoutFileProblem(const Settings& settings) {
  const std::string& layout = settings.text(setting::kIniFile);
  if (trimmed(layout).empty()) return std::string("マーク情報ファイルを指定してください");
  // With the error_code overload, a failed query returns false instead of throwing.
  std::error_code error;
  if (!std::filesystem::is_regular_file(layout, error)) return "マーク情報ファイルが存在しません：" + layout;
  return std::nullopt;
}

}  // namespace omr::reader
