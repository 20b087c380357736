#pragma once
// The prompt port drawn with Qt dialogs. Status lines go to whichever labels the windows
// register.

#include <functional>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "omr/reader/UserPrompts.h"

namespace omr::reader::ui {

class QtPrompts final : public UserPrompts {
 public:
  explicit QtPrompts(QWidget* parent);

  void setStatusSink(StatusLine line, std::function<void(const QString&)> sink);

  MessageAnswer showMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override;
  std::optional<std::string> askText(std::string_view prompt, std::string_view caption,
                                     std::string_view initialText) override;
  std::optional<std::string> chooseFolder(std::string_view title, std::string_view startFolder) override;
  std::vector<std::string> chooseFilesToOpen(std::string_view title, const std::vector<FileFilter>& filters,
                                             std::string_view startFolder, bool several) override;
  std::optional<std::string> chooseFileToSave(std::string_view title, const std::vector<FileFilter>& filters,
                                              std::string_view suggestedPath) override;
  void setStatus(StatusLine line, std::string_view text) override;
  void beep() override;
  void processPendingEvents() override;

 private:
  QWidget* dialogParent() const;

  QWidget* m_parent;
  // The window the user last worked in (never a dialog or pop-up): it still owns the next
  // question in the moment after a dialog closed, before the window manager activates it again.
  QPointer<QWidget> m_lastWorkWindow;
  QObject m_context;  // ends the tracking of m_lastWorkWindow with this object
  std::function<void(const QString&)> m_mainStatus;
  std::function<void(const QString&)> m_panelStatus;
};

// Qt's filter string for our filters: "description (*.a *.A *.b *.B);;...", each extension in
// lower and upper case. A Japanese description still filters by the extensions given.
QString qtFilter(const std::vector<FileFilter>& filters);
QString toQt(std::string_view utf8);
std::string fromQt(const QString& text);

}  // namespace omr::reader::ui
