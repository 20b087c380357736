/*
 * Decides how to open a file from the ending of its file name alone, ignoring ASCII case. The
 * seven image endings are tried first. ".ini" opens as a layout, ".pdf" is refused with an error
 * message, and anything else gets a note.
 */
#include "omr/editor/OpenClassification.h"

#include <array>
#include <string>
#include <string_view>

namespace omr::editor {
namespace {

constexpr std::array<std::string_view, 7> kImageEndings = {".jpg", ".jpeg", ".bmp", ".gif",
                                                           ".tif", ".tiff", ".png"};

// Only 'A' to 'Z' change, so the bytes of non-ASCII names pass through as they are.
std::string asciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool endsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

}  // namespace

OpenClassification classifyOpen(const std::filesystem::path& path) {
  // Only the file name is looked at, so a dot in a directory name has no effect. "Sheet.JPEG"
  // becomes "sheet.jpeg" and matches ".jpeg".
  const std::string name = asciiLower(path.filename().string());
  for (const std::string_view ending : kImageEndings) {
    if (endsWith(name, ending)) return {OpenKind::Image, std::nullopt};
  }
  if (endsWith(name, ".ini")) return {OpenKind::Layout, std::nullopt};
  if (endsWith(name, ".pdf")) {
    return {OpenKind::Pdf,
            UserMessage{std::string(kPdfNotSupportedText), std::string(kErrorCaption)}};
  }
  return {OpenKind::Other, UserMessage{std::string(kUnknownFileText), std::string(kNoteCaption)}};
}

}  // namespace omr::editor
