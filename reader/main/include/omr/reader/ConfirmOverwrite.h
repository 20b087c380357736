#pragma once
// The shared overwrite question asked before a file is written.

#include <string_view>

#include "omr/reader/UserPrompts.h"

namespace omr::reader {

inline constexpr std::string_view kOverwriteQuestion = "は既に存在します。上書きしますか？";

// True when nothing exists at `path`, or when the user answers Yes to
// path + CR LF + "は既に存在します。上書きしますか？" (warning icon, Yes and No).
bool confirmOverwrite(UserPrompts& prompts, std::string_view path);

}  // namespace omr::reader
