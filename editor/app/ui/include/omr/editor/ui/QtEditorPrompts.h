#pragma once
// The editor's questions and messages as Qt message boxes and file dialogs.

#include <QWidget>

#include "omr/editor/EditorPrompts.h"
#include "omr/editor/FilePrompts.h"

namespace omr::editor::ui {

QString toQt(std::string_view utf8);
std::string fromQt(const QString& text);
std::filesystem::path pathFromQt(const QString& path);
QString qtPath(const std::filesystem::path& path);

// The save dialog's filter: the layout file type, then all files.
QString layoutFileFilter();
// The open dialog's filter: the image types, then all files.
QString imageFileFilter();

class QtEditorPrompts : public FilePrompts, public EditorPrompts {
 public:
  explicit QtEditorPrompts(QWidget* parent) : m_parent(parent) {}

  void showMessage(const UserMessage& message) override;
  SaveAnswer askSaveChanges(std::string_view question) override;
  std::optional<std::filesystem::path> chooseSavePath(
      const std::filesystem::path& proposed) override;
  bool askYesNo(std::string_view text, std::string_view caption) override;

 private:
  QWidget* m_parent;
};

}  // namespace omr::editor::ui
