#pragma once
// A registry store in a fresh temporary folder, removed with everything in it afterwards.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "omr/platform/Registry.h"
#include "omr/reader/SettingsRegistry.h"

namespace omr::reader::testing {

class TempRegistry {
 public:
  TempRegistry() {
    std::random_device random;
    m_dir = std::filesystem::temp_directory_path() /
            ("omr-reader-settings-" + std::to_string(::getpid()) + "-" +
             std::to_string(random()));
    std::filesystem::create_directories(m_dir);
  }
  ~TempRegistry() {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  TempRegistry(const TempRegistry&) = delete;
  TempRegistry& operator=(const TempRegistry&) = delete;

  const std::filesystem::path& dir() const { return m_dir; }
  platform::RegistryStore store() const { return platform::RegistryStore(m_dir / "registry"); }
  // A store that can never be written: its folder is a plain file.
  platform::RegistryStore brokenStore() const {
    const std::filesystem::path blocker = m_dir / "not-a-folder";
    std::ofstream(blocker) << "plain file";
    return platform::RegistryStore(blocker / "registry");
  }

  // Direct access to the settings key, bypassing the layer under test.
  void put(std::string_view name, std::string_view value) const {
    (void)store().write(platform::Hive::CurrentUser, kSettingsKey, name, value);
  }
  std::optional<std::string> get(std::string_view name) const {
    return store().read(platform::Hive::CurrentUser, kSettingsKey, name);
  }

 private:
  std::filesystem::path m_dir;
};

}  // namespace omr::reader::testing
