#pragma once
// The check that opening or importing a result file makes first: the main window must name a
// layout file that exists.

#include <optional>
#include <string>

#include "omr/reader/Settings.h"

namespace omr::reader {

// "マーク情報ファイルを指定してください" when no layout file is set, "マーク情報ファイルが存在しま
// せん：" + path when it is not a file; nothing when all is well.
std::optional<std::string> layoutFileProblem(const Settings& settings);

}  // namespace omr::reader
