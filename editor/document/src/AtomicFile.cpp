/*
 * Writes a file by way of a temporary sibling and a rename, so the target holds either its old
 * bytes or all of the new ones. The temporary name adds the process id and a per-process counter
 * to the target's full name, and any failure to write, flush, close or rename removes the
 * temporary and returns false.
 */
#include "AtomicFile.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

namespace omr::editor::detail {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Unique within the process and, through the pid, among processes saving into one folder.
std::filesystem::path temporaryNameFor(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = path;
  // For example, pid 4242 on its third call writes "layout.ini.tmp4242-2", because counter++
  // yields the old value.
  temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return temporary;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path temporary = temporaryNameFor(path);
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temporary.c_str(), "wb"));
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                       std::fflush(file.get()) == 0;
  // release() hands the file to an explicit fclose so a failed close, which can lose buffered
  // data, is detected; the deleter is then left holding nothing.
  const bool closed = std::fclose(file.release()) == 0;
  std::error_code error;
  if (written && closed) {
    // The error_code overloads report failure instead of throwing, and the same code is reused by
    // the cleanup below.
    std::filesystem::rename(temporary, path, error);
    if (!error) return true;
  }
  std::filesystem::remove(temporary, error);
  return false;
}

}  // namespace omr::editor::detail
