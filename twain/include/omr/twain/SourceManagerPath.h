#pragma once
// Where a program finds the source-manager library: the private library folder beside its own
// folder, as for the engine component (PREFIX/lib/omr when installed, build/lib in the build
// tree).

#include <filesystem>
#include <string>

#include "omr/platform/Result.h"

namespace omr::twain {

// The first of EXE_DIR/../lib/omr/NAME and EXE_DIR/../lib/NAME that exists, for the running
// program; an Error naming the places looked at when neither does.
platform::Result<std::filesystem::path> findSourceManager(const std::string& libraryName);

// The same search beside the executable at `executable`.
platform::Result<std::filesystem::path> findSourceManagerFor(const std::filesystem::path& executable,
                                                             const std::string& libraryName);

}  // namespace omr::twain
