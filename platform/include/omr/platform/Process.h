#pragma once
// Starting outside programs from Windows-style command lines, without a shell, and waiting
// for them with a timeout.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "omr/platform/Result.h"

namespace omr::platform {

// The exit code reported while a process is still running.
inline constexpr int kStillActive = 259;

// Splits a command line into arguments by the rules the Windows C runtime uses
// (blanks separate, "..." groups, \" is a quote, 2n backslashes before a quote are n
// backslashes, "" inside quotes is a literal quote).
std::vector<std::string> splitCommandLine(std::string_view commandLine);

// Quotes one argument so that splitCommandLine gives it back unchanged.
// `always` quotes even an argument that would split back unquoted (command forms that show every
// path in quotes).
std::string quoteArgument(std::string_view argument, bool always = false);
std::string joinCommandLine(const std::vector<std::string>& arguments);

struct StartOptions {
  std::vector<std::pair<std::string, std::string>> extraEnvironment;  // added or replaced
  std::filesystem::path workingDirectory;                             // empty = inherit
  std::filesystem::path standardOutput;  // empty = inherit; else written to this file (truncated)
};

class Process {
 public:
  // Starts the program named by the first argument (looked up on PATH unless it contains
  // a "/") with the remaining arguments, directly, never through a shell. Fails with a
  // message when the command line is empty or the program cannot be started.
  static Result<Process> start(std::string_view commandLine, const StartOptions& options = {});
  static Result<Process> start(const std::vector<std::string>& arguments,
                               const StartOptions& options = {});

  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();  // does not kill; reaps the child if it has ended

  // Waits until the process ends or the timeout passes; true when it has ended.
  bool wait(std::chrono::milliseconds timeout);
  // The exit code once ended (128 + signal number when killed by a signal), kStillActive before.
  int exitCode();
  void kill();
  pid_t pid() const { return m_pid; }

 private:
  explicit Process(pid_t pid) : m_pid(pid) {}
  // Collects the child's status with waitpid (waitOptions 0 blocks, WNOHANG does not);
  // true once the child has ended.
  bool collectExit(int waitOptions);
  pid_t m_pid = -1;
  int m_exitCode = kStillActive;
  bool m_ended = false;
};

}  // namespace omr::platform
