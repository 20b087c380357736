#pragma once
// The "開く..." button: the file manager showing the output folder, with the last saved page
// selected when it exists. No widgets, so the choice of command can be tested.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace omr::capture::ui {

// Whether a program of that name is on PATH.
using ProgramFinder = std::function<bool(const std::string& program)>;
bool programOnPath(const std::string& program);

// The command (program first) that shows `file` selected in its folder when the file exists,
// else `folder`; empty when there is nothing to show.
std::vector<std::string> fileManagerCommand(const std::filesystem::path& file,
                                            const std::filesystem::path& folder,
                                            const ProgramFinder& onPath = programOnPath);

}  // namespace omr::capture::ui
