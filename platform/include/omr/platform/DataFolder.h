#pragma once
// Where the programs find their own files (samples, the converter's font map, the outside tools'
// sub-folders, the system-wide registry store): one rule for every program, relative to the
// running executable, so that an installed tree works at any prefix.
//
//   installed:  PREFIX/bin/PROGRAM   ->  PREFIX/share/omr
//   build tree: build/bin/PROGRAM    ->  build/share/omr   (filled from the source tree by CMake)

#include <filesystem>

namespace omr::platform {

// The data folder that belongs to the executable at `executable` (its folder's ../share/omr).
std::filesystem::path dataFolderOf(const std::filesystem::path& executable);

// The running program's data folder; the current folder's share/omr when the program's own path
// cannot be found.
std::filesystem::path programDataFolder();

// The system-wide registry store: read-only for users, read after the user's store.
// $OMR_SYSTEM_REGISTRY_FILE when set (for tests), else "registry" in the program's data folder.
std::filesystem::path systemRegistryFile();

}  // namespace omr::platform
