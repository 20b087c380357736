#include "FileIo.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

namespace omr::imaging::detail {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Unique within the process and, through the pid, among processes writing the same folder.
std::filesystem::path temporaryNameFor(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = path;
  temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return temporary;
}

bool writeAll(std::FILE* file, std::span<const std::uint8_t> bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
}

}  // namespace

platform::Result<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path,
                                                          std::uintmax_t maxBytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return platform::Error{"not a readable file: " + path.string()};
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return platform::Error{"cannot read the size of " + path.string()};
  if (size > maxBytes) return platform::Error{"file too large: " + path.string()};

  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return platform::Error{"cannot open " + path.string()};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    return platform::Error{"cannot read " + path.string()};
  }
  return bytes;
}

platform::Status writeFileAtomically(const std::filesystem::path& path,
                                     std::span<const std::uint8_t> bytes) {
  const std::filesystem::path temporary = temporaryNameFor(path);
  FilePtr file(std::fopen(temporary.c_str(), "wb"));
  if (!file) return platform::Error{"can't open " + path.string()};

  const bool written = writeAll(file.get(), bytes);
  const bool closed = std::fclose(file.release()) == 0;
  std::error_code error;
  if (!written || !closed) {
    std::filesystem::remove(temporary, error);
    return platform::Error{"cannot write " + path.string()};
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return platform::Error{"cannot replace " + path.string()};
  }
  return platform::success();
}

}  // namespace omr::imaging::detail
