#pragma once
// The result panel's values in the settings key: its four thresholds and its window position.
// They are read each time the panel is filled and written when it closes.

#include <string_view>

#include "omr/platform/Registry.h"
#include "omr/platform/Result.h"
#include "omr/reader/Settings.h"

namespace omr::reader {

inline constexpr std::string_view kDefaultNoMarkValue = "2.0";
inline constexpr std::string_view kDefaultMarkValue = "3.0";
inline constexpr std::string_view kDefaultMultiValue = "150";
inline constexpr std::string_view kDefaultMultiRange = "50";

// Where the panel goes when no position is stored, in screen pixels (the window converts them
// to twips).
inline constexpr int kDefaultFormTopPixels = 300;
inline constexpr int kDefaultFormHeightPixels = 400;

// Sets the thresholds to their stored texts, or to the defaults above when a value is missing
// or blank. Sets FormTop and FormHeight only when the stored value is a number above 0; without
// one the setting is left as it was and the window keeps its own default.
void loadPanelSettings(Settings& settings, const platform::RegistryStore& store);

// Writes FormTop, FormHeight, NoMarkValue, MarkValue, MultiValue and MultiRange, skipping any
// whose text is not a number. Every write is tried; the result is the first failure.
platform::Status savePanelSettings(const Settings& settings, platform::RegistryStore& store);

}  // namespace omr::reader
