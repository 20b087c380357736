#pragma once
// What the preparation steps see of a folder: the files directly inside it, in the order a folder
// listing shows them (by name, byte by byte).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace omr::reader {

// Every entry that is not a folder; nothing when the folder cannot be read.
std::vector<std::filesystem::path> filesDirectlyIn(const std::filesystem::path& folder);

// ASCII letters lowered, every other byte kept (names are UTF-8).
std::string asciiLower(std::string_view text);

}  // namespace omr::reader
