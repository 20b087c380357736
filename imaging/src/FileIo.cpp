/*
 * Reads files through a descriptor that is opened non-blocking and confirmed to be a regular file
 * with fstat. Writes go to a uniquely named sibling file, which is then renamed over the target.
 * readWholeFile and readFileHead share RegularFile::open. readWholeFile compares the fstat size
 * with maxBytes before allocating, and fails if fewer bytes arrive than that size.
 * writeFileAtomically removes its temporary file on every failure after the file is created.
 */
#include "FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

namespace omr::imaging::detail {
namespace {

// Lets FilePtr close the stream on every early return.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Unique within the process and, through the pid, among processes writing the same folder.
std::filesystem::path temporaryNameFor(const std::filesystem::path& path) {
  // The counter is atomic, so concurrent threads get distinct suffixes; for example "out.bmp"
  // becomes "out.bmp.tmp1234-0".
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = path;
  temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return temporary;
}

// An open regular file. Opening never waits: O_NONBLOCK keeps a FIFO from blocking until a
// writer comes, and the type is checked on the descriptor itself, so nothing can swap the file
// between the check and the read.
class RegularFile {
 public:
  static platform::Result<RegularFile> open(const std::filesystem::path& path) {
    // The descriptor is owned at once, so the destructor closes it on each early return below; a
    // failed open stores -1, which the destructor skips.
    RegularFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.m_fd < 0) return platform::Error{"cannot open " + path.string()};
    struct stat info {};
    if (::fstat(file.m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      return platform::Error{"not a readable file: " + path.string()};
    }
    // The size is taken once; readWholeFile uses it both for the limit and as the exact length to
    // read.
    file.m_size = static_cast<std::uintmax_t>(info.st_size);
    return file;
  }

  // The source is left holding -1, so only one destructor closes the descriptor when the object
  // moves into the Result.
  RegularFile(RegularFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_size(other.m_size) {}
  RegularFile& operator=(RegularFile&&) = delete;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile() {
    if (m_fd >= 0) ::close(m_fd);
  }

  std::uintmax_t size() const { return m_size; }

  // Up to `count` bytes from the start; fewer only when the file ends first.
  platform::Result<std::vector<std::uint8_t>> read(std::size_t count,
                                                    const std::filesystem::path& path) const {
    // The full count is allocated up front, so callers must bound it.
    std::vector<std::uint8_t> bytes(count);
    std::size_t used = 0;
    while (used < count) {
      const ssize_t got = ::read(m_fd, bytes.data() + used, count - used);
      // A read interrupted by a signal is retried rather than reported.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return platform::Error{"cannot read " + path.string()};
      // Zero means end of file; the buffer is then shrunk to the bytes actually read.
      if (got == 0) break;
      used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return bytes;
  }

 private:
  explicit RegularFile(int fd) : m_fd(fd) {}
  int m_fd;
  std::uintmax_t m_size = 0;
};

// Flushing here makes buffered write failures show up as a false result.
bool writeAll(std::FILE* file, std::span<const std::uint8_t> bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
}

}  // namespace

platform::Result<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path,
                                                          std::uintmax_t maxBytes) {
  auto file = RegularFile::open(path);
  if (!file) return file.error();
  if (file->size() > maxBytes) return platform::Error{"file too large: " + path.string()};
  auto bytes = file->read(static_cast<std::size_t>(file->size()), path);
  // Only a successful but short read becomes an error, as when the file shrank after fstat; a file
  // that grew is read only up to its earlier size.
  if (bytes && bytes->size() != file->size()) return platform::Error{"cannot read " + path.string()};
  return bytes;
}

platform::Result<std::vector<std::uint8_t>> readFileHead(const std::filesystem::path& path,
                                                         std::size_t count) {
  auto file = RegularFile::open(path);
  if (!file) return file.error();
  // No size limit applies here; count bytes are allocated whatever the file's length.
  return file->read(count, path);
}

platform::Status writeFileAtomically(const std::filesystem::path& path,
                                     std::span<const std::uint8_t> bytes) {
  const std::filesystem::path temporary = temporaryNameFor(path);
  // The temporary name is the target path plus a suffix, so it sits in the same folder and the
  // rename never crosses filesystems.
  FilePtr file(std::fopen(temporary.c_str(), "wb"));
  if (!file) return platform::Error{"can't open " + path.string()};

  const bool written = writeAll(file.get(), bytes);
  // release hands the stream to fclose so FilePtr does not close it a second time; the close
  // result is checked because it can report deferred write errors.
  const bool closed = std::fclose(file.release()) == 0;
  std::error_code error;
  if (!written || !closed) {
    std::filesystem::remove(temporary, error);
    return platform::Error{"cannot write " + path.string()};
  }
  // On POSIX this replaces an existing target in one step, so readers see either the old file or
  // the new one.
  std::filesystem::rename(temporary, path, error);
  if (error) {
    // The error code is reused, and a failure to remove the temporary file is ignored.
    std::filesystem::remove(temporary, error);
    return platform::Error{"cannot replace " + path.string()};
  }
  return platform::success();
}

}  // namespace omr::imaging::detail
