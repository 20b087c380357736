/*
 * Converts between the result files' CP932 bytes and UTF-8 lines, and between one line and its
 * comma fields. splitFields trims each field with withoutBlanksAround, and decodedLines decodes
 * the whole file before it cuts the text at line ends.
 */
#include "CsvText.h"

#include "omr/platform/CodePage.h"

namespace omr::reader {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs at either end are removed; blanks inside a field stay.
std::string withoutBlanksAround(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::string joinFields(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += kFieldSeparator;
    line += fields[i];
  }
  return line;
}

std::vector<std::string> splitFields(std::string_view line) {
  std::vector<std::string> fields;
  // An empty line gives no fields, but a line holding only a comma gives two empty fields.
  if (line.empty()) return fields;
  for (;;) {
    const std::size_t end = line.find(kFieldSeparator);
    fields.push_back(withoutBlanksAround(line.substr(0, end)));
    if (end == std::string_view::npos) return fields;
    line.remove_prefix(end + 1);
  }
}

std::vector<std::string> decodedLines(std::string_view cp932Bytes) {
  const std::string text = platform::cp932ToUtf8Lossy(cp932Bytes);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // A CR directly followed by LF counts as one line end, so "a\r\nb" gives two lines, while
    // "a\n\nb" gives "a", "" and "b".
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

}  // namespace omr::reader
