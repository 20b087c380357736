#pragma once
// Opening a scan with the application the desktop associates with it: the warnings for the
// shell's error codes, and the codes that stand for the outcomes of xdg-open.

#include <optional>
#include <string_view>

namespace omr::reader {

// Codes above this one mean the file was opened.
inline constexpr int kShellLastErrorCode = 32;
// No application is associated: the caller tries the "play" action before it gives up.
inline constexpr int kShellNoAssociation = 31;

// The warning for a failed "open" by the shell's error code; nothing when the file was opened.
// For kShellNoAssociation it is the text to show when "play" failed in the same way.
std::optional<std::string_view> shellOpenErrorText(int code);

// The shell's error code for an exit status of xdg-open: 0 opened, 2 file not found, 3 no
// application for the file; any other failure cannot open the file.
int shellCodeOfXdgOpen(int exitStatus);

}  // namespace omr::reader
