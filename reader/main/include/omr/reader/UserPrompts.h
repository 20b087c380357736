#pragma once
// The one port through which the reading program talks to the user: message boxes, questions,
// input boxes, file and folder choosers, the status lines, the beep, and letting pending window
// events run during long work. The windows implement it with dialogs; tests use a scripted fake;
// the command-line program answers without asking.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omr::reader {

enum class MessageIcon { None, Information, Warning, Error, Question };
// A Yes/No question defaults to No, as most ask whether to discard or overwrite something;
// YesNoDefaultYes is for a question whose No is the answer that loses work.
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoDefaultYes, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// The main window's message line and the result panel's status line.
enum class StatusLine { Main, ResultPanel };

struct FileFilter {
  std::string description;              // e.g. "ﾏｰｸ情報ﾌｧｲﾙ(*.ini)"
  std::vector<std::string> extensions;  // e.g. {"ini"}; empty = every file
};

class UserPrompts {
 public:
  virtual ~UserPrompts() = default;

  // A modal message; the answer is the button pressed (Ok for a plain message).
  virtual MessageAnswer showMessage(std::string_view text, std::string_view caption,
                                    MessageIcon icon, MessageButtons buttons) = 0;
  // An input box; nothing when cancelled.
  virtual std::optional<std::string> askText(std::string_view prompt, std::string_view caption,
                                             std::string_view initialText) = 0;
  virtual std::optional<std::string> chooseFolder(std::string_view title,
                                                  std::string_view startFolder) = 0;
  virtual std::vector<std::string> chooseFilesToOpen(std::string_view title,
                                                     const std::vector<FileFilter>& filters,
                                                     std::string_view startFolder,
                                                     bool several) = 0;
  virtual std::optional<std::string> chooseFileToSave(std::string_view title,
                                                      const std::vector<FileFilter>& filters,
                                                      std::string_view suggestedPath) = 0;
  virtual void setStatus(StatusLine line, std::string_view text) = 0;
  virtual void beep() = 0;
  // Lets pending window events run, so that a long loop stays responsive (and a stop button
  // can set its flag).
  virtual void processPendingEvents() = 0;

  // Conveniences over showMessage.
  void warn(std::string_view text, std::string_view caption = {}) {
    showMessage(text, caption, MessageIcon::Warning, MessageButtons::Ok);
  }
  bool confirm(std::string_view text, std::string_view caption = {},
               MessageIcon icon = MessageIcon::Warning) {
    return showMessage(text, caption, icon, MessageButtons::YesNo) == MessageAnswer::Yes;
  }
};

}  // namespace omr::reader
