/*
 * Tests splitCommandLine, quoteArgument and joinCommandLine, and the Process class that starts,
 * waits for, kills and reaps children. To see exactly what a child received, the test binary runs
 * itself: when main sees kReportFlag, writeReport dumps the working directory, the stdin state,
 * the arguments and the environment to a file instead of running tests. ProcessFiles builds that
 * reporter command, runs it through Process and waits for it, and readReport parses the dump back
 * into a Report. The lifetime tests poll /proc to catch children that ended but were not reaped.
 */
#include "omr/platform/Process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

// POSIX provides environ without requiring any header to declare it, so it is declared here;
// writeReport walks it up to the terminating null entry.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Started with this flag, the test binary writes what it received to the file named next
// and exits: a child that reports exactly what reached it, with no shell in between.
constexpr std::string_view kReportFlag = "--process-test-report";

// The report is NUL-separated: working directory, "1" when stdin is /dev/null, the number of
// arguments, the arguments after the file name, then the environment entries.
int writeReport(const char* path, int argc, char** argv) {
  // Binary mode writes the NUL separators and non-ASCII bytes exactly as they are.
  std::ofstream out(path, std::ios::binary);
  struct stat input {};
  struct stat null {};
  // Stdin counts as /dev/null only when it is a character device whose device number matches that
  // of /dev/null; a failing fstat or stat gives false.
  const bool stdinIsNull = fstat(STDIN_FILENO, &input) == 0 && stat("/dev/null", &null) == 0 &&
                           input.st_rdev == null.st_rdev && S_ISCHR(input.st_mode);
  // argc counts only the arguments after the report path, because main passes argc - 3 and argv +
  // 3; a reporter given {"x", ""} writes 2, then "x", then an empty field.
  out << fs::current_path().string() << '\0' << (stdinIsNull ? "1" : "0") << '\0' << argc << '\0';
  for (int i = 0; i < argc; ++i) out << argv[i] << '\0';
  for (char** entry = environ; *entry != nullptr; ++entry) out << *entry << '\0';
  // A failed write gives exit code 1, which runReporter's exit-code expectation then catches.
  return out ? 0 : 1;
}

}  // namespace

namespace omr::platform {
namespace {

using namespace std::chrono_literals;

// Long enough for a loaded machine; a passing test never waits this long.
constexpr std::chrono::milliseconds kGenerousWait = 20s;
// Set in our own environment and overridden for the child, so the test can tell the inherited
// value from the extra one.
constexpr const char* kProbeVariable = "OMR_PROCESS_TEST_PROBE";
// Process reports a child killed by a signal as 128 plus the signal number, so SIGKILL gives 137
// on Linux.
constexpr int kSigkillExitCode = 128 + SIGKILL;

// Parsed form of the reporter's dump; the fields stay at their defaults when the file is missing
// or too short.
struct Report {
  std::string workingDirectory;
  bool stdinIsNull = false;
  std::vector<std::string> arguments;
  std::map<std::string, std::string> environment;
};

// Splits the file at each NUL. fields[2] holds the argument count, so the fields that follow are
// the arguments and everything after them is environment. Fewer than three fields, for example
// when no file was written, gives an empty Report.
Report readReport(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> fields;
  for (std::string field; std::getline(in, field, '\0');) fields.push_back(field);
  Report report;
  if (fields.size() < 3) return report;
  report.workingDirectory = fields[0];
  report.stdinIsNull = fields[1] == "1";
  // With fields {cwd, "1", "2", "a", "b", "PATH=/bin"}, the end is begin + 5, so the arguments are
  // {"a", "b"} and PATH is the one environment entry.
  const auto argumentEnd = fields.begin() + 3 + std::stol(fields[2]);
  report.arguments.assign(fields.begin() + 3, argumentEnd);
  for (auto entry = argumentEnd; entry != fields.end(); ++entry) {
    const auto equals = entry->find('=');
    // Splitting at the first '=' keeps any later '=' inside the value.
    report.environment[entry->substr(0, equals)] = entry->substr(equals + 1);
  }
  return report;
}

// Resolving the /proc/self/exe link gives an absolute path, so the reporter starts the same way
// whatever working directory the child gets.
fs::path testBinary() { return fs::read_symlink("/proc/self/exe"); }

// A fresh directory whose name holds a blank and Japanese text, removed afterwards.
class ProcessFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid and the test name keep runs and tests apart. The blank and the Japanese text make
    // every fixture path need quoting and UTF-8 handling.
    m_dir = fs::temp_directory_path() /
            ("omr process test 日本 " + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_dir);
  }
  // remove_all also clears the report and any other files the test made.
  void TearDown() override { fs::remove_all(m_dir); }

  // The command that makes the test binary report into `reportPath` what it got as `arguments`.
  std::vector<std::string> reporterCommand(const std::vector<std::string>& arguments) const {
    // The order matches what main expects: binary, flag, report path, then the arguments that
    // writeReport echoes back.
    std::vector<std::string> command{testBinary().string(), std::string(kReportFlag), reportPath()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
  }
  std::string reportPath() const { return (m_dir / "report.bin").string(); }

  // When the start failed, the error is recorded and an empty Report is returned, so the caller's
  // expectations fail rather than dereference a missing Process.
  Report runReporter(Result<Process> started) {
    // The ternary calls error() only when there is an error to read.
    EXPECT_TRUE(started.ok()) << (started.ok() ? "" : started.error().message);
    if (!started.ok()) return {};
    EXPECT_TRUE(started->wait(kGenerousWait));
    EXPECT_EQ(started->exitCode(), 0);
    return readReport(reportPath());
  }

  fs::path m_dir;
};

// Puts an empty pipe on our stdin for a while, so a child that inherited it would not see
// /dev/null (the test runner may well give us /dev/null itself).
class StdinFromPipe {
 public:
  // Puts the pipe's read end on fd 0 and keeps the original stdin in m_savedStdin. Keeping the
  // write end open leaves the pipe empty but not at end of file while the object lives. If pipe()
  // fails, nothing is changed.
  StdinFromPipe() {
    int ends[2];
    if (::pipe(ends) != 0) return;
    m_savedStdin = ::dup(STDIN_FILENO);
    ::dup2(ends[0], STDIN_FILENO);
    ::close(ends[0]);
    m_writeEnd = ends[1];
  }
  // Restores the saved stdin before closing the duplicates, so later tests see the runner's stdin
  // again.
  ~StdinFromPipe() {
    if (m_savedStdin >= 0) ::dup2(m_savedStdin, STDIN_FILENO);
    ::close(m_savedStdin);
    ::close(m_writeEnd);
  }
  // Copying is disabled because a copy would close the same descriptors a second time.
  StdinFromPipe(const StdinFromPipe&) = delete;
  StdinFromPipe& operator=(const StdinFromPipe&) = delete;

 private:
  int m_savedStdin = -1;
  int m_writeEnd = -1;
};

struct SplitCase {
  std::string commandLine;
  std::vector<std::string> expected;
};

TEST(CommandLineSplit, FollowsRuntimeArgumentRules) {
  // Each case pairs a command line with the exact argument vector it must split into; blanks and
  // tabs separate arguments only outside quotes.
  const std::vector<SplitCase> cases = {
      {"", {}},
      {" \t ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  a \t\t b  ", {"a", "b"}},
      {R"(convert -density 200 "C:/x/my scan.pdf" -quality 90 "out dir/p.jpg")",
       {"convert", "-density", "200", "C:/x/my scan.pdf", "-quality", "90", "out dir/p.jpg"}},
      {R"(ab"c d"e f)", {"abc de", "f"}},
      {R"("a b)", {"a b"}},  // an unclosed quote runs to the end
      // Backslashes are literal unless a quote follows.
      {R"(a\b c:\dir\ a\\b)", {R"(a\b)", R"(c:\dir\)", R"(a\\b)"}},
      {R"(tail\)", {R"(tail\)"}},
      // 2n backslashes + quote: n backslashes, the quote toggles quoting.
      {R"(a\\\\"b c" d)", {R"(a\\b c)", "d"}},
      {R"("c:\dir\\" x)", {R"(c:\dir\)", "x"}},
      // 2n+1 backslashes + quote: n backslashes and a literal quote.
      {R"(a\"b)", {R"(a"b)"}},
      {R"(a\\\"b)", {R"(a\"b)"}},
      {R"("a\"b")", {R"(a"b)"}},
      {R"("c:\dir\" x)", {R"(c:\dir" x)"}},  // the classic mistake: the quote stays open
      // "" inside quotes: a literal quote, and quoting goes on (the rule since 2008).
      {R"("a""b")", {R"(a"b)"}},
      {R"("a""b c")", {R"(a"b c)"}},
      {R"(""")", {R"(")"}},
      {R"(a""b)", {"ab"}},
      // Empty quotes make an empty argument.
      {R"("")", {""}},
      {R"(a "" b "")", {"a", "", "b", ""}},
      {"\"日本語 ファイル.pdf\" $HOME;echo", {"日本語 ファイル.pdf", "$HOME;echo"}},
  };
  for (const SplitCase& c : cases) {
    // SCOPED_TRACE labels a failure with its input line, since every case shares one assertion.
    SCOPED_TRACE(c.commandLine);
    EXPECT_EQ(splitCommandLine(c.commandLine), c.expected);
  }
}

TEST(CommandLineQuote, QuotesOnlyWhereNeeded) {
  // Text without blanks or quotes stays bare. In quoted output, backslashes before a quote or the
  // closing quote are doubled and quotes are escaped, so that splitCommandLine undoes it: the
  // trailing backslash of "my dir\" becomes \\.
  EXPECT_EQ(quoteArgument(R"(C:\x\p.jpg)"), R"(C:\x\p.jpg)");
  EXPECT_EQ(quoteArgument(""), R"("")");
  EXPECT_EQ(quoteArgument(R"(my dir\)"), R"("my dir\\")");
  EXPECT_EQ(quoteArgument(R"(say "hi\")"), R"("say \"hi\\\"")");
  EXPECT_EQ(joinCommandLine({"convert", "my scan.pdf", ""}), R"(convert "my scan.pdf" "")");
}

// Random vectors built from the pieces that trouble quoting must survive join then split.
TEST(CommandLineQuote, RandomVectorsRoundTrip) {
  // The pieces cover blanks, tabs, quotes, single and double backslashes, shell metacharacters, a
  // newline and multibyte text, all of which can trip up quoting.
  const std::vector<std::string> pieces = {"a", "Z", " ", "\t", "\"", "\\",     "\\\\", "$HOME",
                                           ";", "`", "*", "'",  "\n", "日本語", "C:",   "/"};
  // A fixed seed builds the same 5000 vectors on every run, so a failure reproduces.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> argumentCount(1, 6);
  std::uniform_int_distribution<int> pieceCount(0, 8);
  for (int round = 0; round < 5000; ++round) {
    // Each vector has at least one argument, and each argument has 0 to 8 pieces, so empty
    // arguments occur too.
    std::vector<std::string> arguments(static_cast<std::size_t>(argumentCount(random)));
    for (std::string& argument : arguments) {
      for (int i = pieceCount(random); i > 0; --i) argument += pieces[pick(random)];
    }
    const std::string line = joinCommandLine(arguments);
    ASSERT_EQ(splitCommandLine(line), arguments) << "line: " << line;
  }
}

TEST(ProcessRun, ReportsTheExitCode) {
  // The line is split and run directly without a shell of our own; /bin/sh runs the quoted script,
  // and its status comes back through exitCode.
  auto process = Process::start(R"(/bin/sh -c "exit 3")");
  ASSERT_TRUE(process.ok()) << process.error().message;
  EXPECT_TRUE(process->wait(kGenerousWait));
  EXPECT_EQ(process->exitCode(), 3);
}

TEST(ProcessRun, TimesOutWhileRunningThenKills) {
  auto process = Process::start("sleep 30");  // found on PATH
  ASSERT_TRUE(process.ok()) << process.error().message;
  const auto before = std::chrono::steady_clock::now();
  // On timeout, wait returns false but must still have waited the full 50 ms, and exitCode reports
  // kStillActive while the child runs.
  EXPECT_FALSE(process->wait(50ms));
  EXPECT_GE(std::chrono::steady_clock::now() - before, 50ms);
  EXPECT_EQ(process->exitCode(), kStillActive);

  // A zero timeout must already succeed after kill, so kill has to leave the child collectable
  // when it returns; the code is then 128 + SIGKILL.
  process->kill();
  EXPECT_TRUE(process->wait(0ms));
  EXPECT_EQ(process->exitCode(), kSigkillExitCode);
}

TEST(ProcessRun, WaitReturnsSoonAfterTheChildEnds) {
  auto process = Process::start(R"(/bin/sh -c "sleep 0.1")");
  ASSERT_TRUE(process.ok()) << process.error().message;
  const auto before = std::chrono::steady_clock::now();
  EXPECT_TRUE(process->wait(kGenerousWait));
  // The 5 s bound shows that wait notices the end promptly instead of sleeping through its 20 s
  // timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
  EXPECT_EQ(process->exitCode(), 0);
}

struct FailureCase {
  std::string commandLine;
  fs::path workingDirectory;
  std::string expectedInMessage;
};

TEST(ProcessStart, ReportsWhatCannotBeStarted) {
  // Each case gives a text the error message must contain: the quoted program when it cannot be
  // found or run, "empty" for a blank line, or the working directory when it does not exist.
  const std::vector<FailureCase> cases = {
      {"omr-no-such-tool --help", {}, "\"omr-no-such-tool\""},
      {R"("/no such dir/convert" x)", {}, "\"/no such dir/convert\""},
      {"/dev/null", {}, "\"/dev/null\""},  // not executable
      {"", {}, "empty"},
      {" \t", {}, "empty"},
      {"/bin/true", "/no/such/directory", "/no/such/directory"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.commandLine);
    // Designated initializers must name the StartOptions members in declaration order.
    auto process = Process::start(c.commandLine,
                                  {.extraEnvironment = {}, .workingDirectory = c.workingDirectory, .standardOutput = {}});
    ASSERT_FALSE(process.ok());
    EXPECT_NE(process.error().message.find(c.expectedInMessage), std::string::npos)
        << process.error().message;
  }
}

TEST(ProcessStart, RejectsArgumentsThatCannotBePassed) {
  // An argument with an embedded NUL cannot reach the child as a C string, so start must refuse
  // it; the explicit length of 3 keeps the NUL in the string.
  EXPECT_FALSE(Process::start(std::vector<std::string>{"/bin/true", std::string("a\0b", 3)}).ok());
  // An empty name, or one containing '=', cannot form a NAME=value entry, so start must refuse it.
  for (const char* badName : {"A=B", ""}) {
    StartOptions options;
    options.extraEnvironment = {{badName, "x"}};
    EXPECT_FALSE(Process::start("/bin/true", options).ok()) << badName;
  }
}

TEST_F(ProcessFiles, ArgumentsArriveUnchanged) {
  // These arguments would be expanded or split by a shell, or carry quotes, backslashes, tabs,
  // newlines or nothing at all.
  const std::vector<std::string> arguments = {
      "$HOME;echo x", "`id`",     "*",          "日本語 ファイル.pdf",
      R"(say "hi")",  "",         R"(C:\dir\)", R"(a\\"b)",
      "tab\there",    "'single'", "line\nbreak"};
  // The first run uses the single-line overload, which must split joinCommandLine's output back
  // exactly; the second uses the vector overload. Removing the report in between keeps the second
  // check from passing on the first run's file.
  const std::string commandLine = joinCommandLine(reporterCommand(arguments));
  EXPECT_EQ(runReporter(Process::start(commandLine)).arguments, arguments);
  fs::remove(reportPath());
  EXPECT_EQ(runReporter(Process::start(reporterCommand(arguments))).arguments, arguments);
}

TEST_F(ProcessFiles, ExtraEnvironmentAndWorkingDirectoryApplyToTheChildOnly) {
  ::setenv(kProbeVariable, "ours", 1);
  const StartOptions options{
      .extraEnvironment = {{kProbeVariable, "theirs; $x 日本"}, {"OMR_PROCESS_TEST_ADDED", ""}},
      .workingDirectory = m_dir,
      .standardOutput = {}};
  // Our stdin becomes a pipe, so a child that simply inherited it would report false; only a child
  // given /dev/null passes.
  const StdinFromPipe pipeOnStdin;
  const Report report = runReporter(Process::start(reporterCommand({}), options));

  // canonical resolves symbolic links in m_dir, as the child's own view of its working directory
  // does.
  EXPECT_EQ(fs::path(report.workingDirectory), fs::canonical(m_dir));
  EXPECT_EQ(report.environment.at(kProbeVariable), "theirs; $x 日本");
  // An empty value must still arrive as a set variable.
  EXPECT_EQ(report.environment.count("OMR_PROCESS_TEST_ADDED"), 1u);
  EXPECT_EQ(report.environment.at("PATH"), std::getenv("PATH"));  // the rest is inherited
  EXPECT_TRUE(report.stdinIsNull);
  EXPECT_STREQ(std::getenv(kProbeVariable), "ours");
  ::unsetenv(kProbeVariable);
}

// A tool's listing is read from a file: the output replaces what the file held.
TEST_F(ProcessFiles, StandardOutputGoesToTheNamedFile) {
  const std::filesystem::path listing = m_dir / "listing.txt";
  // The second text is shorter, so any tail left over from the first would show if the file were
  // appended to instead of replaced.
  for (const char* text : {"a longer first text", "second"}) {
    auto process = Process::start(std::vector<std::string>{"/bin/echo", text},
                                  {.extraEnvironment = {}, .workingDirectory = {}, .standardOutput = listing});
    ASSERT_TRUE(process.ok());
    ASSERT_TRUE(process->wait(std::chrono::seconds(30)));
    std::ifstream in(listing);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, text);
  }
}

TEST_F(ProcessFiles, RelativeProgramPathIsFoundFromOurDirectory) {
  // This is a path relative to our working directory, with ./ added so it is not looked up on
  // PATH. The child runs in m_dir, so this passes only if the program is resolved from our
  // directory.
  fs::path program = fs::relative(testBinary());
  if (!program.has_parent_path()) program = fs::path(".") / program;
  auto command = reporterCommand({"ok"});
  command.front() = program.string();

  const Report report =
      runReporter(Process::start(command, {.extraEnvironment = {}, .workingDirectory = m_dir, .standardOutput = {}}));
  EXPECT_EQ(report.arguments, std::vector<std::string>{"ok"});
}

// Waits until the kernel shows `pid` as ended but not yet reaped.
bool becameZombie(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kGenerousWait;
  while (std::chrono::steady_clock::now() < deadline) {
    // The stat line reads "pid (comm) state ...". Searching from the last ')' skips a command name
    // that itself contains ')', so the state letter is read correctly.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)),
                           std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    // A file that cannot be read gives empty text, and polling goes on until the deadline.
    if (close != std::string::npos && text.compare(close, 3, ") Z") == 0) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

// Once the child is a zombie, destroying the Process must reap it, so a later waitpid fails with
// ECHILD.
TEST(ProcessLifetime, DestructorReapsAnEndedChild) {
  pid_t pid = -1;
  {
    auto process = Process::start("/bin/true");
    ASSERT_TRUE(process.ok()) << process.error().message;
    pid = process->pid();
    ASSERT_TRUE(becameZombie(pid));
  }
  errno = 0;
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// Destruction must return within 5 s and leave the child running; the test then kills and reaps
// the child itself.
TEST(ProcessLifetime, DestructorNeitherKillsNorWaitsForARunningChild) {
  pid_t pid = -1;
  const auto before = std::chrono::steady_clock::now();
  {
    auto process = Process::start("sleep 30");
    ASSERT_TRUE(process.ok()) << process.error().message;
    pid = process->pid();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0);  // still running
  ::kill(pid, SIGKILL);
  EXPECT_EQ(::waitpid(pid, nullptr, 0), pid);
}

// A moved-from object must not wait for "any child" and so steal the status of another.
TEST(ProcessLifetime, MovedFromObjectLeavesTheChildToTheNewOwner) {
  auto started = Process::start(R"(/bin/sh -c "exit 7")");
  ASSERT_TRUE(started.ok()) << started.error().message;
  // After the move, wait on the moved-from object must succeed at once, and its kill must leave
  // owner's child alone, so owner still collects exit code 7.
  Process owner = std::move(*started);
  ASSERT_TRUE(becameZombie(owner.pid()));
  EXPECT_TRUE(started->wait(0ms));
  started->kill();
  EXPECT_TRUE(owner.wait(kGenerousWait));
  EXPECT_EQ(owner.exitCode(), 7);
}

}  // namespace
}  // namespace omr::platform

int main(int argc, char** argv) {
  // The flag is checked before InitGoogleTest, so gtest never sees the reporter's arguments; argv
  // + 3 skips the program, the flag and the report path.
  if (argc >= 3 && argv[1] == kReportFlag) return writeReport(argv[2], argc - 3, argv + 3);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
