#pragma once
// Replacing a file so that a reader sees either the old or the new content, never a part.

#include <filesystem>
#include <string_view>

namespace omr::editor::detail {

// Writes the bytes under a temporary name in the same folder, then renames it into place.
// False, with the target untouched and no temporary left behind, when anything fails.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace omr::editor::detail
