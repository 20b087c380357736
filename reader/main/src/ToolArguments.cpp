/*
 * Builds command-line arguments for the outside tools: quoted paths made absolute, drawing text
 * with its special characters escaped, angles left bare when they are plain numbers, and a test
 * for pattern characters in paths.
 */
#include "omr/reader/ToolArguments.h"

#include "omr/reader/NumberText.h"
#include "omr/platform/Process.h"

namespace omr::reader {

std::string quotedArgument(std::string_view text) { return platform::quoteArgument(text, true); }

std::string quotedPath(const std::filesystem::path& path) {
  // Empty and absolute paths are quoted as they are. A relative path that cannot be made absolute
  // is quoted unchanged.
  if (path.empty() || path.is_absolute()) return quotedArgument(path.string());
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return quotedArgument(error ? path.string() : absolute.string());
}

std::string literalDrawingText(std::string_view text) {
  std::string result;
  // A leading '@' gets a backslash, and each backslash and '%' is doubled, so "@50%" becomes
  // "\@50%%".
  if (!text.empty() && text.front() == '@') result += '\\';
  for (const char c : text) {
    if (c == '\\' || c == '%') result.push_back(c);
    result.push_back(c);
  }
  return result;
}

std::string quotedDrawingText(std::string_view text) {
  return quotedArgument(literalDrawingText(text));
}

std::string angleArgument(std::string_view angle) {
  // isNumberText trims blanks, so " 90" would pass it. The space check sends such text to quoting,
  // as it does any non-number.
  const bool plainNumber = isNumberText(angle) && angle.find(' ') == std::string_view::npos;
  return plainNumber ? std::string(angle) : quotedArgument(angle);
}

bool isPatternPath(const std::filesystem::path& path) {
  return path.string().find_first_of("%*?[]{}") != std::string::npos;
}

}  // namespace omr::reader
