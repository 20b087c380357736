#pragma once
// Path pieces the reading program shows and builds names from.

#include <string>
#include <string_view>

namespace omr::reader {

// The path with a trailing folder separator ("/" here, where the classic program used "\").
std::string withTrailingBackslash(std::string_view path);

// File name without folder and extension ("scan.1.jpg" -> "scan.1").
std::string baseName(std::string_view path);
// File name without folder, written as base name + "." + extension ("scan.1.jpg").
std::string displayName(std::string_view path);
// Extension without the dot, as written ("JPG").
std::string extensionName(std::string_view path);
// Folder of the path without a trailing separator.
std::string parentFolderName(std::string_view path);

}  // namespace omr::reader
