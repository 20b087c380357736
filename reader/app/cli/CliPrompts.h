#pragma once
// The prompt port of the command-line program: it never waits for a person. Messages go to
// stderr; the skip-all question is answered Yes; other questions Yes only when the command line
// allows them; the folders asked for (cut-outs, scans, the renaming output) and the file to save
// come from the command line; progress is shown on a terminal.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "omr/reader/UserPrompts.h"

namespace omr::reader::cli {

class CliPrompts final : public UserPrompts {
 public:
  CliPrompts(std::optional<std::string> cutOutFolder, bool showProgress);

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
  void beep() override {}
  void processPendingEvents() override {}

  // Questions containing this text are answered Yes.
  void answerYesTo(std::string_view question) { m_yesQuestions.emplace_back(question); }
  // What every save dialog answers.
  void setFileToSave(std::string path) { m_fileToSave = std::move(path); }
  // What the folder question with this title answers; other titles get the cut-out folder.
  void setFolderFor(std::string_view title, std::string folder) {
    m_folderAnswers.insert_or_assign(std::string(title), std::move(folder));
  }
  // Main status lines go to stderr as well (the preparation commands report their tool runs so).
  void echoMainStatus() { m_echoMainStatus = true; }

  // One image has been announced: updates the progress line (count, sheets per second, ETA).
  void imageStarted(int total);
  void finishProgress();

 private:
  std::optional<std::string> m_cutOutFolder;
  std::vector<std::string> m_yesQuestions;
  std::optional<std::string> m_fileToSave;
  std::map<std::string, std::string, std::less<>> m_folderAnswers;
  bool m_echoMainStatus = false;
  bool m_showProgress;
  int m_started = 0;
  std::chrono::steady_clock::time_point m_start;
};

}  // namespace omr::reader::cli
