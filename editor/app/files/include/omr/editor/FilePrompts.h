#pragma once
// What the layout editor's file commands ask the user. The window answers with message boxes and
// file dialogs; tests answer from a script.

#include <filesystem>
#include <optional>
#include <string_view>

#include "omr/editor/Messages.h"

namespace omr::editor {

enum class SaveAnswer { Yes, No, Cancel };

class FilePrompts {
 public:
  virtual ~FilePrompts() = default;
  // A warning box with an OK button.
  virtual void showMessage(const UserMessage& message) = 0;
  // The question before unsaved changes would be lost: Yes, No or Cancel.
  virtual SaveAnswer askSaveChanges(std::string_view question) = 0;
  // The save dialog, proposing `proposed`; nothing when the user cancels.
  virtual std::optional<std::filesystem::path> chooseSavePath(
      const std::filesystem::path& proposed) = 0;
};

}  // namespace omr::editor
