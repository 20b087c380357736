/*
 * Builds the command line that shows a file or folder in a file manager. It tries a selecting file
 * manager found on PATH, then the desktop's FileManager1 bus interface, then xdg-open on a folder.
 * Callers pass in the ProgramFinder, so tests decide what counts as installed; programOnPath is
 * the real finder.
 */
#include "omr/capture/ui/FolderOpener.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <system_error>

namespace omr::capture::ui {
namespace {

// File managers that select a file given on their command line.
constexpr const char* kSelectingManagers[] = {"nautilus", "dolphin", "nemo", "caja"};

std::string fileUri(const std::filesystem::path& file) {
  return "file://" + std::filesystem::absolute(file).string();
}

}  // namespace

bool programOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // Empty PATH entries are skipped, and an unset PATH gives false.
    if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::vector<std::string> fileManagerCommand(const std::filesystem::path& file,
                                            const std::filesystem::path& folder,
                                            const ProgramFinder& onPath) {
  // The error_code overload keeps a missing or unreadable file from throwing; such a file simply
  // counts as not a regular file.
  std::error_code ignored;
  if (!file.empty() && std::filesystem::is_regular_file(file, ignored)) {
    for (const char* manager : kSelectingManagers) {
      if (onPath(manager)) return {manager, "--select", file.string()};
    }
    // The desktop's own file manager, asked through its standard interface.
    if (onPath("dbus-send")) {
      return {"dbus-send",
              "--session",
              "--dest=org.freedesktop.FileManager1",
              "--type=method_call",
              "/org/freedesktop/FileManager1",
              "org.freedesktop.FileManager1.ShowItems",
              "array:string:" + fileUri(file),
              "string:"};
    }
    // When nothing can select the file, the file's own folder is opened.
    return {"xdg-open", file.parent_path().string()};
  }
  // An empty command means there is nothing to show.
  if (folder.empty()) return {};
  return {"xdg-open", folder.string()};
}

}  // namespace omr::capture::ui
