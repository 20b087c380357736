#pragma once
// The registry store: string values under HKEY_CURRENT_USER and HKEY_CLASSES_ROOT key paths,
// kept in one text file. Key paths ("SOFTWARE\\VELMAR\\ovalyn5\\param", backslash-separated)
// and value names compare without regard to ASCII case; the empty value name is the key's
// default value. Every call reads the file afresh and every change rewrites it atomically
// under a lock, so several programs can share one store. A damaged file reads as far as it
// makes sense (one that makes no sense at all reads as empty); before a change replaces it,
// the damaged file is kept beside the store as <file>.corrupt-<UTC time>.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "omr/platform/Result.h"

namespace omr::platform {

enum class Hive { CurrentUser, ClassesRoot };

// $OMR_REGISTRY_FILE when set, else $XDG_CONFIG_HOME/omr/registry (default ~/.config/omr/registry).
// Empty variables count as unset, and so does a relative XDG_CONFIG_HOME.
std::filesystem::path defaultRegistryFile();

class RegistryStore {
 public:
  explicit RegistryStore(std::filesystem::path file = defaultRegistryFile());

  const std::filesystem::path& file() const { return m_file; }

  std::optional<std::string> read(Hive hive, std::string_view keyPath,
                                  std::string_view valueName) const;
  bool keyExists(Hive hive, std::string_view keyPath) const;
  // Names as first spelled, ordered without regard to ASCII case; valueNames includes "" when
  // the default value is set. Empty for a missing key.
  std::vector<std::string> valueNames(Hive hive, std::string_view keyPath) const;
  std::vector<std::string> subkeyNames(Hive hive, std::string_view keyPath) const;

  // Creates the key and its parents when missing, then sets the value. Key names cannot hold
  // CR, LF or NUL and keys nest at most 512 deep; such paths are refused with an Error.
  Status write(Hive hive, std::string_view keyPath, std::string_view valueName,
               std::string_view value);
  Status createKey(Hive hive, std::string_view keyPath);
  // Removing what does not exist succeeds.
  Status deleteValue(Hive hive, std::string_view keyPath, std::string_view valueName);
  // Removes the key with all its values and subkeys; the hive root cannot be removed.
  Status deleteKey(Hive hive, std::string_view keyPath);

 private:
  std::filesystem::path m_file;
};

}  // namespace omr::platform
