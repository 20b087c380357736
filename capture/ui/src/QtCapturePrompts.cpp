/*
 * Answers the capture window's prompts with modal message boxes parented to m_parent.
 */
#include <QMessageBox>

#include "omr/capture/ui/CapturePrompts.h"

namespace omr::capture::ui {

bool QtCapturePrompts::askYesNo(const std::string& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("capturex"), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, static_cast<QWidget*>(m_parent));
  // Any result but the Yes button, such as closing the box, counts as no.
  return box.exec() == QMessageBox::Yes;
}

void QtCapturePrompts::showWarning(const std::string& title, const std::string& text) {
  QMessageBox::warning(static_cast<QWidget*>(m_parent), QString::fromStdString(title),
                       QString::fromStdString(text));
}

}  // namespace omr::capture::ui
