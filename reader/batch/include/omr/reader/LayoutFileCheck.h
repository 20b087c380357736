#pragma once
// The checks a layout file passes before a run reads with it or a result file is opened for it:
// it must be named, exist, and hold a layout the engine reads whole and as meant.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "omr/reader/Settings.h"

namespace omr::reader {

// "マーク情報ファイルを指定してください" when no layout file is named,
// "マーク情報ファイルが存在しません：" + path when it is not a file; nothing when all is well.
std::optional<std::string> layoutFileProblem(std::string_view layoutFile);
// The same for the main window's (front) layout file.
std::optional<std::string> layoutFileProblem(const Settings& settings);

// For an existing layout file: one message that names the problem (an encoding or line ends the
// engine cannot read, no marks, a section the engine would cut, a size that is not a sensible
// positive number, a position beyond any image) and ends in "：" + path; nothing when the
// engine reads the layout as it is written.
std::optional<std::string> layoutContentProblem(const std::filesystem::path& layoutFile);

}  // namespace omr::reader
