#pragma once
// Which of the editor's four ways to take a file (opened by dialog or dropped) a name calls for.

#include <filesystem>
#include <optional>

#include "omr/editor/Messages.h"

namespace omr::editor {

enum class OpenKind { Image, Layout, Pdf, Other };

struct OpenClassification {
  OpenKind kind = OpenKind::Other;
  // The message to show instead of opening: set for Pdf and Other. A Layout needs an open
  // image as well; importLayout reports that.
  std::optional<UserMessage> message;
};

// Decided by the ending of the name, without regard to ASCII case: .jpg .jpeg .bmp .gif .tif
// .tiff .png are images, .ini a layout, .pdf a PDF.
OpenClassification classifyOpen(const std::filesystem::path& path);

}  // namespace omr::editor
