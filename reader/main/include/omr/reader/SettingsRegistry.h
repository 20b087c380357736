#pragma once
// Access to the reading program's values in the registry store (HKEY_CURRENT_USER). Reads are
// bounded like the fixed buffer they come from; writes and deletions report their failures, and
// it is up to the caller to ignore them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "omr/platform/Registry.h"
#include "omr/platform/Result.h"

namespace omr::reader {

// The key that holds every setting of the reading program, the result panel's included.
inline constexpr std::string_view kSettingsKey = "SOFTWARE\\VELMAR\\ovalyn5\\param";

// A value is read into a buffer of this many bytes of the Japanese code page (CP932), its
// terminating NUL included, so a text keeps at most kMaxSettingBytes - 1 CP932 bytes.
inline constexpr std::size_t kMaxSettingBytes = 1024;

// The stored text, cut at its first NUL and then after the last whole character that fits the
// buffer. Nothing when the key or the value is missing.
std::optional<std::string> readSetting(const platform::RegistryStore& store, std::string_view key,
                                       std::string_view name);

// Stores the text, creating the key when it is missing.
platform::Status writeSetting(platform::RegistryStore& store, std::string_view key,
                              std::string_view name, std::string_view text);

// Removes the value; removing a missing value succeeds.
platform::Status deleteSetting(platform::RegistryStore& store, std::string_view key,
                               std::string_view name);

}  // namespace omr::reader
