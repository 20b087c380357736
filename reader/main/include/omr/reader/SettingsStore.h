#pragma once
// Loading the live settings from the registry store when the main window starts, and writing
// them back when it closes. The registry is touched at no other time.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "omr/platform/Registry.h"
#include "omr/platform/Result.h"
#include "omr/reader/Settings.h"

namespace omr::reader {

// How start-up turns a stored value into a setting.
enum class StoredKind {
  LayoutFile,  // text; when missing, the sample layout and the sample scan are preselected
  AsRead,      // text exactly as stored, empty when missing
  CheckBox,    // "0" or "1" from the cleaned text read as a whole number
  Text,        // text exactly as stored
};

struct StoredSetting {
  std::string_view name;
  StoredKind kind;
  // Taken when the stored text, cleaned by compactText, is empty (or, for a check box, not a
  // whole number). This is the first-start default, which is not always the panel button's.
  std::string_view loadDefault;
};

// Every value start-up reads, in the order it reads them.
std::span<const StoredSetting> startUpSettings();

// The sample files preselected when no layout file is stored.
std::string sampleLayoutFile(const std::filesystem::path& programFolder);
std::string sampleScanFile(const std::filesystem::path& programFolder);

// Writes "_Dummy" so that the key exists, then reads every value of startUpSettings() into
// `settings` under its own name. A missing or unreadable value takes its load default and is
// not reported; the result is the outcome of the "_Dummy" write.
platform::Status loadSettings(Settings& settings, platform::RegistryStore& store,
                              const std::filesystem::path& programFolder);

// One step of the shut-down: `value` is written under `name`, or the value is deleted when
// there is no text.
struct SettingChange {
  std::string_view name;
  std::optional<std::string> value;

  bool operator==(const SettingChange&) const = default;
};

// What shut-down does to the store, in order: check boxes as "0"/"1"; the layout files deleted
// when empty; some texts written only when not empty (an emptied box keeps the stored value);
// the return-image texts written also when empty.
std::vector<SettingChange> shutDownChanges(const Settings& settings);

// Applies shutDownChanges(settings). Every change is tried even when one fails; the result is
// the first failure.
platform::Status saveSettings(const Settings& settings, platform::RegistryStore& store);

}  // namespace omr::reader
