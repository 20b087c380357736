#pragma once
// Opening a file with the program the desktop associates with it, as the system's shell "open"
// does: xdg-open, started without a shell, in the temporary folder.

#include <string>

#include "omr/reader/UserPrompts.h"

namespace omr::reader::ui {

// A failure is told through `prompts` with the shell's warning for it.
void openWithApplication(const std::string& file, UserPrompts& prompts);

}  // namespace omr::reader::ui
