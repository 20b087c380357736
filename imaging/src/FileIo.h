#pragma once
// Whole-file reads and atomic whole-file writes.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "omr/platform/Result.h"

namespace omr::imaging::detail {

// Reads a regular file whole; refuses files larger than maxBytes without reading them.
// Anything but a regular file (a pipe, a device, a folder, a socket) is refused at once.
platform::Result<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path,
                                                          std::uintmax_t maxBytes);

// The first `count` bytes of a regular file, fewer when it is shorter; refused like
// readWholeFile.
platform::Result<std::vector<std::uint8_t>> readFileHead(const std::filesystem::path& path,
                                                         std::size_t count);

// Writes the bytes beside the target under a temporary name, then renames it into place.
// The error text for a file that cannot be created is "can't open <path>".
platform::Status writeFileAtomically(const std::filesystem::path& path,
                                     std::span<const std::uint8_t> bytes);

}  // namespace omr::imaging::detail
