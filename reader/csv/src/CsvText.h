#pragma once
// Lines and fields of the result files: CP932 bytes in, UTF-8 lines and comma fields out, and
// back. Fields are never quoted, so a comma always separates.

#include <string>
#include <string_view>
#include <vector>

namespace omr::reader {

inline constexpr char kFieldSeparator = ',';

std::string joinFields(const std::vector<std::string>& fields);

// The line split at every comma, each field without the blanks around it (spreadsheets may pad
// numbers). An empty line has no fields.
std::vector<std::string> splitFields(std::string_view line);

// The lines of a file's bytes, decoded from CP932 (bytes that are not CP932 become U+FFFD).
// CR LF, a lone LF and a lone CR each end a line; nothing follows the last line end.
std::vector<std::string> decodedLines(std::string_view cp932Bytes);

}  // namespace omr::reader
