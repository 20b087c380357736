#include "omr/platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>

extern char** environ;

namespace omr::platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Polling starts with short naps so a quick tool is noticed at once, and grows to a nap that
// costs next to nothing while a long conversion runs.
constexpr milliseconds kFirstPollNap{1};
constexpr milliseconds kLongestPollNap{20};
// Longer timeouts are cut to this so that "now + timeout" cannot overflow the clock.
constexpr milliseconds kLongestTimeout = std::chrono::hours(24 * 365);
// The exit code of a child ended by a signal, as shells report it.
constexpr int kSignalExitBase = 128;
// Reported when the status was lost because something else reaped the child (for instance
// SIGCHLD set to SIG_IGN in this process).
constexpr int kUnknownExitCode = -1;

// ---- Command lines ----------------------------------------------------------------------
//
// Splitting follows the C runtime's rules for a program's own arguments, in the form used
// since 2008: "" inside quotes gives a literal quote and quoting goes on (the older runtime
// ended the quoted part there). The program name is split by the same rules as the rest.

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Reads a run of backslashes at `pos` into `out`; returns the position after what it used.
// Backslashes are literal unless a quote follows: then each pair gives one backslash, and an
// odd one left over makes the quote literal.
std::size_t readBackslashes(std::string_view line, std::size_t pos, std::string& out) {
  const std::size_t end = std::min(line.find_first_not_of('\\', pos), line.size());
  const std::size_t count = end - pos;
  if (end == line.size() || line[end] != '"') {
    out.append(count, '\\');
    return end;
  }
  out.append(count / 2, '\\');
  if (count % 2 == 0) return end;  // the quote still opens or closes a quoted part
  out.push_back('"');
  return end + 1;
}

// Reads one argument starting at a non-blank character; returns the position after it.
std::size_t readArgument(std::string_view line, std::size_t pos, std::string& out) {
  bool inQuotes = false;
  while (pos < line.size()) {
    const char c = line[pos];
    if (c == '\\') {
      pos = readBackslashes(line, pos, out);
    } else if (c == '"' && inQuotes && pos + 1 < line.size() && line[pos + 1] == '"') {
      out.push_back('"');
      pos += 2;
    } else if (c == '"') {
      inQuotes = !inQuotes;
      ++pos;
    } else if (isBlank(c) && !inQuotes) {
      break;
    } else {
      out.push_back(c);
      ++pos;
    }
  }
  return pos;
}

// ---- Starting ---------------------------------------------------------------------------

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string startFailure(std::string_view program, std::string_view reason) {
  return "cannot start " + inQuotes(program) + ": " + std::string(reason);
}

bool holdsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// The child's environment: ours, with the extra variables added or replacing ours.
Result<std::vector<std::string>> mergedEnvironment(
    const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    entries.emplace_back(*entry);
  }
  for (const auto& [name, value] : extra) {
    if (name.empty() || name.find('=') != std::string::npos || holdsNul(name) || holdsNul(value)) {
      return Error{"invalid environment variable name or value: " + inQuotes(name)};
    }
    const std::string prefix = name + '=';
    std::erase_if(entries, [&](const std::string& entry) { return entry.starts_with(prefix); });
    entries.push_back(prefix + value);
  }
  return entries;
}

// exec wants writable char pointers ending in a null pointer.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A program named by a relative path is found from our working directory, not the child's,
// the way a Windows program expects when it gives the child another directory.
std::string programPath(const std::string& program, const fs::path& workingDirectory) {
  if (workingDirectory.empty() || program.find('/') == std::string::npos) return program;
  std::error_code error;
  const fs::path absolute = fs::absolute(program, error);
  return error ? program : absolute.string();
}

// The file actions and attributes of one posix_spawn call.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&m_actions);
    posix_spawnattr_init(&m_attributes);
  }
  ~SpawnSetup() {
    posix_spawnattr_destroy(&m_attributes);
    posix_spawn_file_actions_destroy(&m_actions);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Returns 0 or an errno value.
  int configure(const fs::path& workingDirectory, const fs::path& standardOutput) {
    // Tools must never wait for keyboard input that nobody will give.
    int error =
        posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (error == 0 && !standardOutput.empty()) {
      error = posix_spawn_file_actions_addopen(&m_actions, STDOUT_FILENO, standardOutput.c_str(),
                                               O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    if (error == 0 && !workingDirectory.empty()) {
      error = posix_spawn_file_actions_addchdir_np(&m_actions, workingDirectory.c_str());
    }
    // Ignored signals and the signal mask survive exec; the tool starts with neither, whatever
    // this process has set up (an ignored SIGPIPE, signals blocked for a thread).
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    if (error == 0) error = posix_spawnattr_setsigmask(&m_attributes, &none);
    if (error == 0) error = posix_spawnattr_setsigdefault(&m_attributes, &all);
    if (error == 0) {
      error = posix_spawnattr_setflags(
          &m_attributes, static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    }
    return error;
  }

  const posix_spawn_file_actions_t* actions() const { return &m_actions; }
  const posix_spawnattr_t* attributes() const { return &m_attributes; }

 private:
  posix_spawn_file_actions_t m_actions;
  posix_spawnattr_t m_attributes;
};

// Checks what posix_spawn would report only as a bare errno, so the message can say which
// part of the request was wrong.
std::optional<Error> requestProblem(const std::vector<std::string>& arguments,
                                    const StartOptions& options) {
  if (arguments.empty()) return Error{"cannot start a program: the command line is empty"};
  const std::string& program = arguments.front();
  if (std::any_of(arguments.begin(), arguments.end(), holdsNul)) {
    return Error{startFailure(program, "an argument holds a NUL character")};
  }
  std::error_code error;
  if (!options.workingDirectory.empty() && !fs::is_directory(options.workingDirectory, error)) {
    const std::string directory = inQuotes(options.workingDirectory.string());
    return Error{startFailure(program, "no working directory " + directory)};
  }
  return std::nullopt;
}

// ---- Waiting ----------------------------------------------------------------------------

int exitCodeFromStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return kSignalExitBase + WTERMSIG(status);
  return kUnknownExitCode;
}

// A descriptor that becomes readable when the child ends, or -1 when the kernel offers none
// (before Linux 5.3); waiting then falls back to polling. It is close-on-exec by design.
int openExitNotifier(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Naps for up to `nap`, or until `notifier` (when there is one) reports the child's end.
void napUntilExit(int notifier, milliseconds nap) {
  if (notifier < 0) {
    std::this_thread::sleep_for(nap);
    return;
  }
  pollfd entry{notifier, POLLIN, 0};
  const auto limit = milliseconds(std::numeric_limits<int>::max());
  ::poll(&entry, 1, static_cast<int>(std::min(nap, limit).count()));
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view commandLine) {
  std::vector<std::string> arguments;
  std::size_t pos = 0;
  while (true) {
    while (pos < commandLine.size() && isBlank(commandLine[pos])) ++pos;
    if (pos == commandLine.size()) break;
    std::string argument;
    pos = readArgument(commandLine, pos, argument);
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

std::string quoteArgument(std::string_view argument, bool always) {
  if (!always && !argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos) {
    return std::string(argument);  // backslashes without a quote after them are literal
  }
  std::string result = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes right before a quote are doubled, and one more makes the quote literal.
    result.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    result.push_back(c);
    backslashes = 0;
  }
  // The closing quote follows: double the trailing backslashes so it still closes.
  result.append(2 * backslashes, '\\');
  result.push_back('"');
  return result;
}

std::string joinCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line.push_back(' ');
    line += quoteArgument(argument);
  }
  return line;
}

Result<Process> Process::start(std::string_view commandLine, const StartOptions& options) {
  return start(splitCommandLine(commandLine), options);
}

// The program is looked up on this process's PATH, even when extraEnvironment gives the child
// another one.
Result<Process> Process::start(const std::vector<std::string>& arguments,
                               const StartOptions& options) {
  if (auto problem = requestProblem(arguments, options)) return *problem;
  auto environment = mergedEnvironment(options.extraEnvironment);
  if (!environment) return environment.error();

  SpawnSetup setup;
  if (const int error = setup.configure(options.workingDirectory, options.standardOutput); error != 0) {
    return Error{startFailure(arguments.front(), std::generic_category().message(error))};
  }
  std::vector<std::string> argumentCopy = arguments;
  const std::vector<char*> argv = pointersTo(argumentCopy);
  const std::vector<char*> envp = pointersTo(*environment);
  const std::string program = programPath(arguments.front(), options.workingDirectory);

  pid_t pid = -1;
  // glibc reports a failed exec (a missing program, say) as the result of posix_spawnp.
  const int error = posix_spawnp(&pid, program.c_str(), setup.actions(), setup.attributes(),
                                 argv.data(), envp.data());
  if (error != 0)
    return Error{startFailure(arguments.front(), std::generic_category().message(error))};
  return Process(pid);
}

Process::Process(Process&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)),
      m_exitCode(other.m_exitCode),
      m_ended(std::exchange(other.m_ended, true)) {}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    collectExit(WNOHANG);  // what the destructor would do for the child we let go of
    m_pid = std::exchange(other.m_pid, -1);
    m_exitCode = other.m_exitCode;
    m_ended = std::exchange(other.m_ended, true);
  }
  return *this;
}

// A child still running is left alone: killing it could lose a tool's output, and waiting
// could hang the caller. It stays a zombie after it ends until this process exits.
Process::~Process() { collectExit(WNOHANG); }

bool Process::collectExit(int waitOptions) {
  // A moved-from object has pid -1, and waitpid(-1) would reap some other child.
  if (m_ended || m_pid <= 0) return true;
  int status = 0;
  pid_t result = -1;
  do {
    result = ::waitpid(m_pid, &status, waitOptions);
  } while (result < 0 && errno == EINTR);
  if (result == 0) return false;
  m_ended = true;
  m_exitCode = result < 0 ? kUnknownExitCode : exitCodeFromStatus(status);
  return true;
}

bool Process::wait(milliseconds timeout) {
  if (collectExit(WNOHANG)) return true;
  const auto deadline = Clock::now() + std::clamp(timeout, milliseconds::zero(), kLongestTimeout);
  const int notifier = openExitNotifier(m_pid);
  auto nap = kFirstPollNap;
  while (!collectExit(WNOHANG)) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
    if (left <= milliseconds::zero()) break;
    napUntilExit(notifier, notifier >= 0 ? left : std::min(nap, left));
    nap = std::min(nap * 2, kLongestPollNap);
  }
  if (notifier >= 0) ::close(notifier);
  return m_ended;
}

int Process::exitCode() {
  collectExit(WNOHANG);
  return m_exitCode;
}

void Process::kill() {
  if (m_ended || m_pid <= 0) return;
  ::kill(m_pid, SIGKILL);
  collectExit(0);
}

}  // namespace omr::platform
