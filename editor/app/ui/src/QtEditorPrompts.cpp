#include "omr/editor/ui/QtEditorPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace omr::editor::ui {

QString toQt(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQt(const QString& text) { return text.toUtf8().toStdString(); }

std::filesystem::path pathFromQt(const QString& path) {
  return std::filesystem::path(fromQt(path));
}

QString qtPath(const std::filesystem::path& path) { return toQt(path.string()); }

// Qt reads a filter's patterns from its last parentheses, so the captions keep their own.
QString layoutFileFilter() { return QStringLiteral("ﾏｰｸ情報ﾌｧｲﾙ(*.ini) (*.ini);;全ﾌｧｲﾙ(*.*) (*)"); }

// PNG is listed too: the scans of the capture tool are PNG files, and they open like the others.
QString imageFileFilter() {
  return QStringLiteral(
      "画像ﾌｧｲﾙ(*.jpg; *.bmp; *.gif) (*.jpg *.jpeg *.gif *.bmp *.png *.tif *.tiff);;全ﾌｧｲﾙ(*.*) (*)");
}

void QtEditorPrompts::showMessage(const UserMessage& message) {
  QMessageBox::warning(m_parent, toQt(message.caption), toQt(message.text));
}

SaveAnswer QtEditorPrompts::askSaveChanges(std::string_view question) {
  const auto answer = QMessageBox::warning(
      m_parent, QApplication::applicationDisplayName(), toQt(question),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  if (answer == QMessageBox::Yes) return SaveAnswer::Yes;
  if (answer == QMessageBox::No) return SaveAnswer::No;
  return SaveAnswer::Cancel;
}

std::optional<std::filesystem::path> QtEditorPrompts::chooseSavePath(
    const std::filesystem::path& proposed) {
  QFileDialog dialog(m_parent, QStringLiteral("名前を付けて保存"), qtPath(proposed),
                     layoutFileFilter());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("ini"));
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.selectFile(qtPath(proposed));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return pathFromQt(dialog.selectedFiles().front());
}

// Deleting is the question's Yes, so Enter answers No.
bool QtEditorPrompts::askYesNo(std::string_view text, std::string_view caption) {
  return QMessageBox::warning(m_parent, toQt(caption), toQt(text),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace omr::editor::ui
