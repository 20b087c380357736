/*
 * Splits a path string into folder, base name and extension with std::filesystem; for "/x/c.d.jpg"
 * the base name is "c.d", the extension "jpg" and the folder "/x".
 */
#include "omr/reader/PathNames.h"

#include <filesystem>

namespace omr::reader {

std::string withTrailingBackslash(std::string_view path) {
  std::string result(path);
  // An empty path becomes "/"; a path already ending in '/' is kept as it is.
  if (result.empty() || result.back() != '/') result += '/';
  return result;
}

std::string baseName(std::string_view path) {
  return std::filesystem::path(path).filename().stem().string();
}

std::string extensionName(std::string_view path) {
  const std::string extension = std::filesystem::path(path).filename().extension().string();
  return extension.empty() ? extension : extension.substr(1);
}

std::string displayName(std::string_view path) { return baseName(path) + "." + extensionName(path); }

std::string parentFolderName(std::string_view path) {
  return std::filesystem::path(path).parent_path().string();
}

}  // namespace omr::reader
