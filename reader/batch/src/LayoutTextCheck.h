#pragma once
// Layout file bytes that the profile reader cannot take apart into sections and keys: the
// engine would read such a file as if it were empty and find no registration marks on any
// sheet.

#include <optional>
#include <string>
#include <string_view>

namespace omr::reader {

// The problem as the start of a message ("マーク情報ファイルが空です", ...); nothing when the
// text is CP932-compatible INI text with LF or CR LF line ends.
std::optional<std::string> layoutTextProblem(std::string_view bytes);

}  // namespace omr::reader
