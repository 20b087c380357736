/*
 * Locates the program's shared data folder, share/omr beside the executable's own folder, and the
 * system-wide registry file inside it, which an environment variable can redirect.
 */
#include "omr/platform/DataFolder.h"

#include <cstdlib>

namespace omr::platform {

namespace fs = std::filesystem;

fs::path dataFolderOf(const fs::path& executable) {
  // For example, /usr/bin/omr gives /usr/share/omr.
  return (executable.parent_path() / ".." / "share" / "omr").lexically_normal();
}

fs::path programDataFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return fs::current_path(error) / "share" / "omr";
  return dataFolderOf(self);
}

fs::path systemRegistryFile() {
  if (const char* file = std::getenv("OMR_SYSTEM_REGISTRY_FILE"); file && *file) return file;
  return programDataFolder() / "registry";
}

}  // namespace omr::platform
