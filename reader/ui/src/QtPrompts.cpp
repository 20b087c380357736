/*
 * Implements `UserPrompts` with Qt dialogs: message boxes, text input, file and folder choosers,
 * two status lines, a beep and event pumping. It also holds the UTF-8 conversions `toQt` and
 * `fromQt` and the dialog filter builder. Every dialog's parent comes from `dialogParent`: the
 * active window, else the last plain window that had focus and is still visible, else the
 * constructor's parent. A cancelled dialog gives an empty optional or an empty list.
 */
#include "omr/reader/ui/QtPrompts.h"

#include <QApplication>
#include <QWindow>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace omr::reader::ui {

// The length is passed explicitly, so the view need not be null-terminated.
QString toQt(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string fromQt(const QString& text) { return text.toUtf8().toStdString(); }

// Each filter becomes "description (patterns)", and filters are joined with ";;". Extensions with
// letters get an upper-case twin: {"jpg","png"} gives "*.jpg *.JPG *.png *.PNG". A filter with no
// extensions matches "*".
QString qtFilter(const std::vector<FileFilter>& filters) {
  QStringList parts;
  for (const FileFilter& filter : filters) {
    QStringList patterns;
    // The dialog matches names case-sensitively; scanners and cameras often write ".JPG".
    for (const std::string& extension : filter.extensions) {
      const QString lower = toQt(extension);
      patterns << "*." + lower;
      // An extension without letters, or one already in upper case, is listed once.
      if (lower.toUpper() != lower) patterns << "*." + lower.toUpper();
    }
    if (patterns.isEmpty()) patterns << "*";
    parts << toQt(filter.description) + " (" + patterns.join(' ') + ")";
  }
  return parts.join(";;");
}

// Dialogs belong to the window the user is working in (the result panel, the settings panel…), so
// that they open over it and give the keyboard back to it; the main window otherwise.
QtPrompts::QtPrompts(QWidget* parent) : m_parent(parent) {
  // `m_context` is the connection's context object, so the connection ends when it is destroyed.
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &m_context, [this](QWindow* focused) {
    // The focused window is matched to its top-level widget by window handle.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      // Plain windows only: not dialogs, nor the pop-ups (completers, menus) that come and go.
      if (focused && window->windowHandle() == focused && window->windowType() == Qt::Window) m_lastWorkWindow = window;
    }
  });
}

QWidget* QtPrompts::dialogParent() const {
  // The active window wins, even when it is a dialog, so a prompt from a dialog opens over it.
  if (QWidget* active = QApplication::activeWindow()) return active;
  // A work window that was hidden since it had focus no longer parents dialogs.
  if (m_lastWorkWindow && m_lastWorkWindow->isVisible()) return m_lastWorkWindow;
  return m_parent;
}

// Setting a sink again replaces the earlier one.
void QtPrompts::setStatusSink(StatusLine line, std::function<void(const QString&)> sink) {
  (line == StatusLine::Main ? m_mainStatus : m_panelStatus) = std::move(sink);
}

MessageAnswer QtPrompts::showMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                                     MessageButtons buttons) {
  QMessageBox box(dialogParent());
  // An empty caption falls back to the application's display name.
  box.setWindowTitle(caption.empty() ? QApplication::applicationDisplayName() : toQt(caption));
  box.setText(toQt(text));
  switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    // Enter must not discard work: a question's Yes goes ahead with it, so No (or Cancel) is the
    // default unless the question says otherwise.
    case MessageButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::No);
      break;
    case MessageButtons::YesNoDefaultYes:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      break;
    case MessageButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Cancel);
      break;
  }
  // Only Yes, No and Cancel are told apart; every other result, including Ok and a box closed
  // without a button, reads as Ok.
  switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: return MessageAnswer::Ok;
  }
}

std::optional<std::string> QtPrompts::askText(std::string_view prompt, std::string_view caption,
                                              std::string_view initialText) {
  bool ok = false;
  const QString text = QInputDialog::getText(dialogParent(), toQt(caption), toQt(prompt), QLineEdit::Normal,
                                             toQt(initialText), &ok);
  // Cancel gives no value; an accepted empty text is returned as an empty string.
  if (!ok) return std::nullopt;
  return fromQt(text);
}

std::optional<std::string> QtPrompts::chooseFolder(std::string_view title, std::string_view startFolder) {
  const QString folder = QFileDialog::getExistingDirectory(dialogParent(), toQt(title), toQt(startFolder));
  // A cancelled chooser returns an empty name, which becomes no value.
  if (folder.isEmpty()) return std::nullopt;
  return fromQt(folder);
}

std::vector<std::string> QtPrompts::chooseFilesToOpen(std::string_view title, const std::vector<FileFilter>& filters,
                                                      std::string_view startFolder, bool several) {
  std::vector<std::string> files;
  // Several files, or at most one; a cancel gives an empty list either way.
  if (several) {
    for (const QString& file : QFileDialog::getOpenFileNames(dialogParent(), toQt(title), toQt(startFolder), qtFilter(filters))) {
      files.push_back(fromQt(file));
    }
  } else {
    const QString file = QFileDialog::getOpenFileName(dialogParent(), toQt(title), toQt(startFolder), qtFilter(filters));
    if (!file.isEmpty()) files.push_back(fromQt(file));
  }
  return files;
}

std::optional<std::string> QtPrompts::chooseFileToSave(std::string_view title, const std::vector<FileFilter>& filters,
                                                       std::string_view suggestedPath) {
  const QString file = QFileDialog::getSaveFileName(dialogParent(), toQt(title), toQt(suggestedPath), qtFilter(filters));
  if (file.isEmpty()) return std::nullopt;
  return fromQt(file);
}

void QtPrompts::setStatus(StatusLine line, std::string_view text) {
  const auto& sink = line == StatusLine::Main ? m_mainStatus : m_panelStatus;
  // A line with no sink set drops the text.
  if (sink) sink(toQt(text));
}

void QtPrompts::beep() { QApplication::beep(); }

void QtPrompts::processPendingEvents() { QApplication::processEvents(); }

}  // namespace omr::reader::ui
