/*
 * Implements the prompt port so that no question ever waits: each message is printed to stderr and
 * answered from state set up beforehand. That state is the Yes question texts (matched as
 * substrings), one save path, folder answers keyed by title with the cut-out folder as fallback,
 * and whether main status lines are echoed. Text and open-file questions always get no answer.
 * During reading, imageStarted rewrites one progress line with a carriage return. finishProgress
 * ends that line, and showMessage calls it first so a message never lands on the progress line.
 */
#include "CliPrompts.h"

#include <algorithm>
#include <cstdio>

namespace omr::reader::cli {
namespace {

// The constructor puts this question into the Yes list, so it is answered Yes from the start.
constexpr std::string_view kSkipAllQuestion = "エラーを全てスキップして残りの処理を継続しますか？";

// Message texts use CR LF between lines; a terminal wants plain line feeds.
std::string forTerminal(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Only carriage returns are dropped, so "a\r\nb" becomes "a\nb".
    if (c != '\r') out += c;
  }
  return out;
}

}  // namespace

// The progress rate is measured from construction, not from the first image.
CliPrompts::CliPrompts(std::optional<std::string> cutOutFolder, bool showProgress)
    : m_cutOutFolder(std::move(cutOutFolder)), m_yesQuestions{std::string(kSkipAllQuestion)},
      m_showProgress(showProgress), m_start(std::chrono::steady_clock::now()) {}

MessageAnswer CliPrompts::showMessage(std::string_view text, std::string_view, MessageIcon,
                                      MessageButtons buttons) {
  finishProgress();
  std::fprintf(stderr, "%s\n", forTerminal(text).c_str());
  // For the Yes/No kinds, the answer is Yes if any registered text occurs anywhere in the message,
  // and No otherwise.
  if (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoDefaultYes ||
      buttons == MessageButtons::YesNoCancel) {
    // The run goes on past unreadable sheets; they become error rows.
    const bool yes = std::any_of(m_yesQuestions.begin(), m_yesQuestions.end(),
                                 [&](const std::string& q) { return text.find(q) != std::string_view::npos; });
    std::fprintf(stderr, "-> %s\n", yes ? "はい" : "いいえ");
    return yes ? MessageAnswer::Yes : MessageAnswer::No;
  }
  // An OK/Cancel message gets Cancel; every other kind gets Ok.
  return buttons == MessageButtons::OkCancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
}

std::optional<std::string> CliPrompts::askText(std::string_view prompt, std::string_view, std::string_view) {
  std::fprintf(stderr, "%s\n-> (no answer)\n", forTerminal(prompt).c_str());
  return std::nullopt;
}

std::optional<std::string> CliPrompts::chooseFolder(std::string_view title, std::string_view) {
  const auto given = m_folderAnswers.find(title);
  // An answer set for this exact title wins; otherwise the cut-out folder, which may be empty and
  // is then printed as "(none)".
  const std::optional<std::string> folder = given != m_folderAnswers.end() ? given->second : m_cutOutFolder;
  std::fprintf(stderr, "%s\n-> %s\n", forTerminal(title).c_str(), folder ? folder->c_str() : "(none)");
  return folder;
}

std::vector<std::string> CliPrompts::chooseFilesToOpen(std::string_view title, const std::vector<FileFilter>&,
                                                       std::string_view, bool) {
  std::fprintf(stderr, "%s\n-> (none)\n", forTerminal(title).c_str());
  return {};
}

std::optional<std::string> CliPrompts::chooseFileToSave(std::string_view, const std::vector<FileFilter>&,
                                                        std::string_view) {
  // Every save dialog gets the same path, and no path until setFileToSave has been called.
  return m_fileToSave;
}

void CliPrompts::setStatus(StatusLine line, std::string_view text) {
  // Only main status lines are echoed, only after echoMainStatus, and empty ones are skipped.
  if (m_echoMainStatus && line == StatusLine::Main && !text.empty()) {
    std::fprintf(stderr, "%s\n", forTerminal(text).c_str());
  }
}

void CliPrompts::imageStarted(int total) {
  // The count goes up even when progress is hidden.
  ++m_started;
  if (!m_showProgress) return;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
  const int done = m_started - 1;
  const double rate = seconds > 0 ? done / seconds : 0;
  // For example, the 5th image of 20 starting at 10 s gives done 4, a rate of 0.4 sheets/s and an
  // ETA of 16 / 0.4 = 40 s. Before any time or any finished sheet, both show 0.
  const double remaining = rate > 0 ? (total - done) / rate : 0;
  std::fprintf(stderr, "\r%d/%d  %.1f sheets/s  ETA %.0f s   ", m_started, total, rate, remaining);
  std::fflush(stderr);
}

void CliPrompts::finishProgress() {
  // A newline is printed only if a progress line was printed, so the next output starts on a fresh
  // line.
  if (m_showProgress && m_started > 0) std::fprintf(stderr, "\n");
}

}  // namespace omr::reader::cli
