#pragma once
// The reading program's work folder: "ovalyn" in the user's documents folder. It keeps the
// renaming log.

#include <filesystem>

namespace omr::reader::ui {

std::filesystem::path workFolder();

}  // namespace omr::reader::ui
