#pragma once
// Layout values the engine would read differently from what the file says, or could not read
// a sheet with: no marks, sections cut by the engine's read limits, sizes that are no sensible
// positive number, positions beyond any image.

#include <filesystem>
#include <optional>
#include <string>

namespace omr::reader {

// The problem as the start of a message, naming the key or entry; nothing when all is well.
std::optional<std::string> layoutValueProblem(const std::filesystem::path& layoutFile);

}  // namespace omr::reader
