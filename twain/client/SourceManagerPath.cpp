/*
 * Finds the source manager library relative to the running program. It goes from the executable's
 * folder to a sibling lib folder and tries lib/omr/<name>, then lib/<name>, returning the first
 * that is a regular file. findSourceManager reads the executable's path from /proc/self/exe and
 * passes it on.
 */
#include "omr/twain/SourceManagerPath.h"

#include <system_error>

namespace omr::twain {
namespace fs = std::filesystem;

platform::Result<fs::path> findSourceManagerFor(const fs::path& executable,
                                                const std::string& libraryName) {
  // For example, /opt/app/bin/prog gives /opt/app/lib, because lexical normalisation folds the
  // "..".
  const fs::path libFolder = (executable.parent_path() / ".." / "lib").lexically_normal();
  const fs::path candidates[] = {libFolder / "omr" / libraryName, libFolder / libraryName};
  std::error_code error;
  for (const fs::path& candidate : candidates) {
    // An error while checking a candidate makes is_regular_file answer false, so that candidate
    // counts as missing.
    if (fs::is_regular_file(candidate, error)) return candidate;
  }
  return platform::Error{"source manager not found: " + candidates[0].string() + ", " +
                         candidates[1].string()};
}

platform::Result<fs::path> findSourceManager(const std::string& libraryName) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return platform::Error{"the program's own path is unknown: " + error.message()};
  return findSourceManagerFor(self, libraryName);
}

}  // namespace omr::twain
