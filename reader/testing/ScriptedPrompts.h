/*
 * Stands in for UserPrompts in tests, so no dialog ever waits. Each call is recorded in public
 * vectors: messages, askedPrompts, the two status lists and the counters. Answers come from public
 * deques that a test fills beforehand, one popped from the front per call of the matching kind.
 * When a queue runs dry, the call falls back to a default: Yes or Ok for messages, no value for
 * the text, folder and save choosers, and no files for the open chooser.
 */
#pragma once
// A UserPrompts for tests: records everything shown, answers from scripted queues (and with
// defaults when a queue is empty: Yes/Ok, cancelled dialogs).

#include <deque>
#include <string>
#include <vector>

#include "omr/reader/UserPrompts.h"

namespace omr::reader::testing {

// One recorded showMessage call, with its text, caption, icon and buttons.
struct ShownMessage {
  std::string text;
  std::string caption;
  MessageIcon icon;
  MessageButtons buttons;
};

class ScriptedPrompts : public UserPrompts {
 public:
  std::vector<ShownMessage> messages;
  std::vector<std::string> mainStatus;         // every text put on the main message line
  std::vector<std::string> resultPanelStatus;  // every text put on the result panel's status line
  int beeps = 0;
  int pendingEventCalls = 0;

  // Scripted answers for showMessage; each call takes the front one.
  std::deque<MessageAnswer> answers;
  std::deque<std::optional<std::string>> textAnswers;
  std::deque<std::optional<std::string>> folderAnswers;
  std::deque<std::vector<std::string>> openAnswers;
  std::deque<std::optional<std::string>> saveAnswers;
  std::vector<std::string> askedPrompts;  // prompts and titles of input boxes and choosers

  MessageAnswer showMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override {
    messages.push_back({std::string(text), std::string(caption), icon, buttons});
    if (!answers.empty()) {
      const MessageAnswer answer = answers.front();
      answers.pop_front();
      return answer;
    }
    // With no scripted answer, any Yes/No button set answers Yes and every other set answers Ok,
    // so confirmations go ahead by default.
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoDefaultYes ||
                   buttons == MessageButtons::YesNoCancel
               ? MessageAnswer::Yes
               : MessageAnswer::Ok;
  }
  // Only the prompt is recorded; the caption and initial text are ignored. An empty queue gives
  // nullopt, as a cancelled input box would.
  std::optional<std::string> askText(std::string_view prompt, std::string_view, std::string_view) override {
    askedPrompts.emplace_back(prompt);
    return next(textAnswers);
  }
  std::optional<std::string> chooseFolder(std::string_view title, std::string_view) override {
    askedPrompts.emplace_back(title);
    return next(folderAnswers);
  }
  std::vector<std::string> chooseFilesToOpen(std::string_view title, const std::vector<FileFilter>&,
                                             std::string_view, bool) override {
    askedPrompts.emplace_back(title);
    // An empty queue means no files were chosen.
    if (openAnswers.empty()) return {};
    auto files = openAnswers.front();
    openAnswers.pop_front();
    return files;
  }
  std::optional<std::string> chooseFileToSave(std::string_view title, const std::vector<FileFilter>&,
                                              std::string_view) override {
    askedPrompts.emplace_back(title);
    return next(saveAnswers);
  }
  // Main status goes to mainStatus; any other line goes to resultPanelStatus.
  void setStatus(StatusLine line, std::string_view text) override {
    (line == StatusLine::Main ? mainStatus : resultPanelStatus).emplace_back(text);
  }
  void beep() override { ++beeps; }
  void processPendingEvents() override { ++pendingEventCalls; }

  // Collects just the message texts, for comparison against an expected list.
  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    for (const ShownMessage& m : messages) texts.push_back(m.text);
    return texts;
  }

 private:
  // A queued nullopt also scripts a cancel, just as an empty queue does.
  static std::optional<std::string> next(std::deque<std::optional<std::string>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto value = queue.front();
    queue.pop_front();
    return value;
  }
};

}  // namespace omr::reader::testing
