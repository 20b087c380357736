#include "LayoutTextCheck.h"

namespace omr::reader {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool isBlankText(std::string_view bytes) {
  return bytes.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// UTF-16 (and UTF-32) text holds NUL bytes in every ASCII character; CP932 text never does.
bool holdsNul(std::string_view bytes) { return bytes.find('\0') != std::string_view::npos; }

// Only LF ends a line for the profile reader: a CR without LF joins two lines into one, and a
// file with CR line ends only is one long line (a comment, when it starts with ";").
bool holdsLoneCarriageReturn(std::string_view bytes) {
  for (std::size_t at = bytes.find('\r'); at != std::string_view::npos;
       at = bytes.find('\r', at + 1)) {
    if (at + 1 == bytes.size() || bytes[at + 1] != '\n') return true;
  }
  return false;
}

// A UTF-8 byte-order mark is part of the first line: before a comment it does no harm, but
// before "[" it hides the first section's name, and that section is lost.
bool byteOrderMarkHidesSection(std::string_view bytes) {
  if (!bytes.starts_with(kUtf8ByteOrderMark)) return false;
  const std::size_t first = bytes.find_first_not_of(" \t", kUtf8ByteOrderMark.size());
  return first != std::string_view::npos && bytes[first] == '[';
}

}  // namespace

std::optional<std::string> layoutTextProblem(std::string_view bytes) {
  if (isBlankText(bytes)) return std::string("マーク情報ファイルが空です");
  if (holdsNul(bytes)) {
    return std::string(
        "マーク情報ファイルの文字コード（UTF-16など）は読み取れません。Shift-"
        "JISで保存してください");
  }
  if (byteOrderMarkHidesSection(bytes)) {
    return std::string(
        "マーク情報ファイルの先頭にBOM（バイト順マーク）があり、最初のセクションを読み取れません。B"
        "OMなしで保存してください");
  }
  if (holdsLoneCarriageReturn(bytes)) {
    return std::string(
        "マーク情報ファイルの改行コード（CRのみ）は読み取れません。改行をCR "
        "LFにして保存してください");
  }
  return std::nullopt;
}

}  // namespace omr::reader
