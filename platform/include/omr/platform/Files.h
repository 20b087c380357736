#pragma once
// Whole-file reads and atomic whole-file writes: every file the programs save goes to a temporary
// file beside it and is renamed into place, so a failure leaves the previous file whole.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "omr/platform/Result.h"

namespace omr::platform {

enum class ReadOutcome { Read, Missing, Failed };

struct FileBytes {
  ReadOutcome outcome = ReadOutcome::Failed;
  std::string bytes;
  int error = 0;  // errno of the failure
};

// Reads a regular file whole; anything else (a folder, a device, a pipe) counts as unreadable.
FileBytes readFileBytes(const std::filesystem::path& file);

// Creates a new, empty file in `folder` under the first name `nameFor(serial)` gives that no file
// has yet (serials are process-wide, 100 tries) and returns its open descriptor with the name in
// `created`; -1 with errno on failure.
int createUniqueFileIn(const std::filesystem::path& folder, const std::function<std::string(unsigned)>& nameFor,
                       std::filesystem::path& created);

// "path: reason" for an errno value.
std::string describeFileError(const std::filesystem::path& file, int error);

// Writes `bytes` to a temporary file beside `target`, syncs it and renames it over `target`.
// Writing through a symbolic link replaces the file it points to; an existing file's permissions
// are kept, and its owner where the user may set it. On failure the temporary file is removed and
// `target` is untouched.
Status replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The same for a file that must be new: when `target` exists, or appears while this one is
// written, the write fails and leaves it as it is (two programs saving one name at the same
// moment cannot both succeed). A symbolic link at `target` counts as an existing file.
Status createFileAtomically(const std::filesystem::path& target, std::string_view bytes);

enum class WriteMode { ReplaceExisting, CreateNew };

// Text for people and spreadsheets: the lines converted to CP932 (characters it cannot hold
// become "?"), each ended by CR LF, written atomically.
Status writeCp932Lines(const std::filesystem::path& target, const std::vector<std::string>& lines,
                       WriteMode mode = WriteMode::ReplaceExisting);

}  // namespace omr::platform
