/*
 * Reads the mark-density and multi-answer thresholds from settings, falling back to built-in
 * default texts for the four threshold names. It also converts density texts to and from slider
 * positions. A threshold pair comes back as an error when either of its texts fails to parse as a
 * number.
 */
#include "omr/reader/Thresholds.h"

#include <algorithm>
#include <cmath>

#include "omr/reader/TextNumbers.h"

namespace omr::reader {
namespace {

std::string_view defaultFor(std::string_view name) {
  if (name == kNoMarkValueSetting) return kDefaultNoMarkValue;
  if (name == kMarkValueSetting) return kDefaultMarkValue;
  if (name == kMultiValueSetting) return kDefaultMultiValue;
  if (name == kMultiRangeSetting) return kDefaultMultiRange;
  // Any other name has no default, so its text fails to parse in thresholdValue.
  return {};
}

platform::Error invalidThreshold() {
  return platform::Error{std::string(kInvalidThresholdMessage)};
}

}  // namespace

std::string thresholdText(const Settings& settings, std::string_view name) {
  // A stored setting wins even when its text is not a number. Defaults apply only when the name is
  // absent.
  return settings.has(name) ? settings.text(name) : std::string(defaultFor(name));
}

std::optional<double> thresholdValue(const Settings& settings, std::string_view name) {
  return parseNumber(thresholdText(settings, name));
}

platform::Result<DensityThresholds> densityThresholds(const Settings& settings) {
  const auto noMark = thresholdValue(settings, kNoMarkValueSetting);
  const auto faintMark = thresholdValue(settings, kMarkValueSetting);
  if (!noMark || !faintMark) return invalidThreshold();
  return DensityThresholds{*noMark, *faintMark};
}

platform::Result<DotThresholds> dotThresholds(const Settings& settings) {
  const auto minimum = thresholdValue(settings, kMultiValueSetting);
  const auto range = thresholdValue(settings, kMultiRangeSetting);
  if (!minimum || !range) return invalidThreshold();
  return DotThresholds{*minimum, *range};
}

std::optional<int> sliderPositionForText(std::string_view densityText) {
  const auto density = parseNumber(densityText);
  if (!density) return std::nullopt;
  // Ten times any one-decimal text is exact in doubles, so cutting it keeps the intended position.
  const double position = std::trunc(*density * kDensitySliderScale);
  // Values beyond the slider's range are pinned to its ends rather than rejected.
  return static_cast<int>(std::clamp<double>(position, kDensitySliderMin, kDensitySliderMax));
}

std::string textForSliderPosition(int position) {
  // Divides back by the scale and prints the shortest text that reads back as the same value.
  return shortNumberText(static_cast<double>(position) / kDensitySliderScale);
}

void applySliderPosition(Settings& settings, std::string_view settingName, int position) {
  settings.setText(settingName, textForSliderPosition(position));
}

std::optional<DensitySliders> resetThresholds(Settings& settings, UserPrompts& prompts) {
  if (!prompts.confirm(kResetThresholdsQuestion)) return std::nullopt;
  settings.setText(kNoMarkValueSetting, std::string(kDefaultNoMarkValue));
  settings.setText(kMarkValueSetting, std::string(kDefaultMarkValue));
  settings.setText(kMultiValueSetting, std::string(kDefaultMultiValue));
  settings.setText(kMultiRangeSetting, std::string(kDefaultMultiRange));
  // The positions come from the same default texts just written, which must parse for these
  // dereferences to hold.
  return DensitySliders{*sliderPositionForText(kDefaultNoMarkValue),
                        *sliderPositionForText(kDefaultMarkValue)};
}

}  // namespace omr::reader
