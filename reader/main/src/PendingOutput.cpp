/*
 * The temporary output file is created empty under a unique name and removed on destruction,
 * unless keep has already renamed it over the target.
 */
#include "PendingOutput.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "omr/platform/Files.h"

namespace omr::reader {

namespace fs = std::filesystem;

platform::Result<PendingOutput> PendingOutput::beside(const fs::path& target) {
  // A short name whatever the target's length, so that it always fits the folder's name limit.
  const std::string lead = ".omr-part-" + std::to_string(::getpid()) + "-";
  // The extension is carried over, so for target "out.pdf", process 4242 and serial 0 the name is
  // ".omr-part-4242-0.pdf".
  const std::string extension = target.extension().string();
  fs::path temporary;
  const int fd = platform::createUniqueFileIn(
      target.parent_path(), [&](unsigned serial) { return lead + std::to_string(serial) + extension; }, temporary);
  // errno is read right after the failed creation.
  if (fd < 0) return platform::Error{"cannot create a file beside " + platform::describeFileError(target, errno)};
  ::close(fd);
  return PendingOutput(target, std::move(temporary));
}

PendingOutput::PendingOutput(fs::path target, fs::path temporary)
    : m_target(std::move(target)), m_temporary(std::move(temporary)) {}

PendingOutput::PendingOutput(PendingOutput&& other) noexcept
    : m_target(std::move(other.m_target)), m_temporary(std::move(other.m_temporary)) {
  // Only one object may remove the file, so the moved-from object forgets it.
  other.m_temporary.clear();
}

PendingOutput::~PendingOutput() {
  std::error_code error;
  // Removal errors are collected in error_code and dropped instead of thrown.
  if (!m_temporary.empty()) fs::remove(m_temporary, error);
}

platform::Status PendingOutput::keep(const Check& check) {
  // A failed check leaves the temporary file in place for the destructor to remove.
  if (platform::Status checked = check(m_temporary); !checked) return checked;
  std::error_code error;
  fs::rename(m_temporary, m_target, error);
  if (error) return platform::Error{m_target.string() + ": " + error.message()};
  // Cleared so the destructor does not try to remove a name that no longer exists.
  m_temporary.clear();
  return platform::success();
}

}  // namespace omr::reader
