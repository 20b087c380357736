/*
 * Loads and saves the panel's four thresholds and the window's top and height under the settings
 * key. On load, each blank threshold gets its default. A placement is taken only when it reads as
 * a number above zero; otherwise the setting is left as it was. On save, values are written in
 * closing order, and any text that is not a number is skipped.
 */
#include "omr/reader/PanelSettings.h"

#include <array>
#include <cstdlib>
#include <string>

#include "omr/reader/NumberText.h"
#include "omr/reader/CompactText.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/SettingsRegistry.h"

namespace omr::reader {
namespace {

using platform::Status;
namespace name = setting;

struct Threshold {
  std::string_view name;
  std::string_view loadDefault;
};

// Each threshold is paired with the default that replaces a blank stored value.
constexpr std::array kThresholds = {
    Threshold{name::kNoMarkValue, kDefaultNoMarkValue},
    Threshold{name::kMarkValue, kDefaultMarkValue},
    Threshold{name::kMultiValue, kDefaultMultiValue},
    Threshold{name::kMultiRange, kDefaultMultiRange},
};

constexpr std::array kWindowPlacement = {name::kFormTop, name::kFormHeight};

// Closing writes the window's place first, then the thresholds.
constexpr std::array kClosingOrder = {name::kFormTop,   name::kFormHeight, name::kNoMarkValue,
                                      name::kMarkValue, name::kMultiValue, name::kMultiRange};

// strtod runs only after isNumberText accepts the text, so "0", "-3" and "abc" are all refused.
bool isPositiveNumber(std::string_view text) {
  return isNumberText(text) && std::strtod(std::string(text).c_str(), nullptr) > 0;
}

}  // namespace

void loadPanelSettings(Settings& settings, const platform::RegistryStore& store) {
  for (const Threshold& threshold : kThresholds) {
    const std::string stored = readSetting(store, kSettingsKey, threshold.name).value_or("");
    // Blankness is judged on the compacted text, but a non-blank value is kept exactly as stored.
    const bool blank = compactText(stored).empty();
    settings.setText(threshold.name, blank ? std::string(threshold.loadDefault) : stored);
  }
  for (const std::string_view placement : kWindowPlacement) {
    const std::string stored = compactText(readSetting(store, kSettingsKey, placement).value_or(""));
    if (isPositiveNumber(stored)) settings.setText(placement, stored);
  }
}

Status savePanelSettings(const Settings& settings, platform::RegistryStore& store) {
  Status first = platform::success();
  for (const std::string_view valueName : kClosingOrder) {
    const std::string& text = settings.text(valueName);
    // A non-numeric box leaves the stored value unchanged instead of writing it.
    if (!isNumberText(text)) continue;
    Status status = writeSetting(store, kSettingsKey, valueName, text);
    // Keeps the first failure but still tries the remaining values.
    if (first && !status) first = std::move(status);
  }
  return first;
}

}  // namespace omr::reader
