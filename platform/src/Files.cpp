#include "omr/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>  // renameat2
#include <cstring>

#include "omr/platform/CodePage.h"

namespace omr::platform {
namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

// Opens a new file beside `target` that no one else uses, named after it and hidden.
int createTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temporary) {
  const std::string lead = "." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-";
  return createUniqueFileIn(target.parent_path(), [&](unsigned serial) { return lead + std::to_string(serial); },
                            temporary);
}

void syncDirectoryOf(const std::filesystem::path& file) {
  const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : ".";
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename has happened; this only hurries it to the disk
  ::fsync(fd);
  ::close(fd);
}

// The new file takes the replaced file's owner and permissions. Only the superuser may give a
// file away; anyone else writes on as the new file's owner. The owner goes first because changing
// it clears the set-id bits.
void keepModeAndOwner(int fd, const struct stat& original) {
  [[maybe_unused]] const int owned = ::fchown(fd, original.st_uid, original.st_gid);
  ::fchmod(fd, original.st_mode & 07777);
}

// Writing through a symbolic link updates the file it points to, not the link.
std::filesystem::path resolveLink(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_symlink(file, error)) return file;
  std::filesystem::path target = std::filesystem::weakly_canonical(file, error);
  return error ? file : target;
}

// Moves `temporary` to `target` unless a file of that name exists. renameat2 does it in one
// step; where the file system does not support that, a hard link does the same (it fails on an
// existing name) and the temporary name is removed after. A file system with neither (some
// removable media) gets the name checked just before a plain rename.
int renameWithoutReplacing(const std::filesystem::path& temporary, const std::filesystem::path& target) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  if (::link(temporary.c_str(), target.c_str()) == 0) {
    ::unlink(temporary.c_str());
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP) return -1;
  struct stat existing {};
  if (::lstat(target.c_str(), &existing) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(temporary.c_str(), target.c_str());
}

// Writes `bytes` to a temporary file beside `target` and moves it into place, so that readers
// see either no file or the new file whole (and, when replacing, the old file or the new one).
Status writeThroughTemporary(const std::filesystem::path& target, std::string_view bytes, WriteMode mode) {
  std::filesystem::path temporary;
  const int fd = createTemporaryBeside(target, temporary);
  if (fd < 0) return Error{"cannot create a temporary file for " + describeFileError(target, errno)};

  struct stat original {};
  if (mode == WriteMode::ReplaceExisting && ::stat(target.c_str(), &original) == 0) {
    keepModeAndOwner(fd, original);
  }

  bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  const auto moveIntoPlace = [&] {
    return mode == WriteMode::ReplaceExisting ? ::rename(temporary.c_str(), target.c_str())
                                              : renameWithoutReplacing(temporary, target);
  };
  if (written && moveIntoPlace() != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return Error{"cannot write " + describeFileError(target, error)};
  }
  syncDirectoryOf(target);
  return success();
}

}  // namespace

int createUniqueFileIn(const std::filesystem::path& folder, const std::function<std::string(unsigned)>& nameFor,
                       std::filesystem::path& created) {
  constexpr int kAttempts = 100;
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    created = folder / nameFor(serial++);
    // 0666 lets the umask decide, as for any newly created file.
    const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

std::string describeFileError(const std::filesystem::path& file, int error) {
  return file.string() + ": " + std::strerror(error);
}

// Reads a regular file whole; anything else (a directory, a device, a pipe) counts as unreadable,
// which also keeps endless sources such as /dev/zero out. O_NONBLOCK keeps opening a FIFO from
// waiting for a writer; it changes nothing for regular files.
FileBytes readFileBytes(const std::filesystem::path& file) {
  FileBytes result;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    result.error = errno;
    result.outcome = errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.error = errno;
    ::close(fd);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return result;
  }
  result.bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t used = 0;
  for (;;) {
    if (used == result.bytes.size()) result.bytes.resize(used * 2 + 4096);  // the file grew
    const ssize_t count = ::read(fd, result.bytes.data() + used, result.bytes.size() - used);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      result.error = errno;
      ::close(fd);
      return result;
    }
    if (count == 0) break;
    used += static_cast<std::size_t>(count);
  }
  ::close(fd);
  result.bytes.resize(used);
  result.outcome = ReadOutcome::Read;
  return result;
}

Status replaceFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  return writeThroughTemporary(resolveLink(file), bytes, WriteMode::ReplaceExisting);
}

Status createFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  return writeThroughTemporary(file, bytes, WriteMode::CreateNew);
}

Status writeCp932Lines(const std::filesystem::path& target, const std::vector<std::string>& lines,
                      WriteMode mode) {
  std::string text;
  for (const std::string& line : lines) {
    text += utf8ToCp932Lossy(line);
    text += "\r\n";
  }
  return mode == WriteMode::ReplaceExisting ? replaceFileAtomically(target, text) : createFileAtomically(target, text);
}

}  // namespace omr::platform
