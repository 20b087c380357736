#include "PendingOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include "omr/platform/Files.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;

constexpr int kAttempts = 100;

// A short name whatever the target's length, so that it always fits the folder's name limit.
fs::path temporaryName(const fs::path& target, unsigned serial) {
  return target.parent_path() / (".omr-part-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(serial) + target.extension().string());
}

}  // namespace

platform::Result<PendingOutput> PendingOutput::beside(const fs::path& target) {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    fs::path temporary = temporaryName(target, serial++);
    // 0666 lets the umask decide, as for any file the tool would have made itself.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return PendingOutput(target, std::move(temporary));
    }
    if (errno != EEXIST) break;
  }
  return platform::Error{"cannot create a file beside " +
                         platform::describeFileError(target, errno)};
}

PendingOutput::PendingOutput(fs::path target, fs::path temporary)
    : m_target(std::move(target)), m_temporary(std::move(temporary)) {}

PendingOutput::PendingOutput(PendingOutput&& other) noexcept
    : m_target(std::move(other.m_target)), m_temporary(std::move(other.m_temporary)) {
  other.m_temporary.clear();
}

PendingOutput::~PendingOutput() {
  std::error_code error;
  if (!m_temporary.empty()) fs::remove(m_temporary, error);
}

platform::Status PendingOutput::keep(const Check& check) {
  if (platform::Status checked = check(m_temporary); !checked) return checked;
  std::error_code error;
  fs::rename(m_temporary, m_target, error);
  if (error) return platform::Error{m_target.string() + ": " + error.message()};
  m_temporary.clear();
  return platform::success();
}

}  // namespace omr::reader
