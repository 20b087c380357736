#pragma once
// The four thresholds the result panel judges cells by, read from the live settings under the
// value names of the panel's text boxes, and the density sliders that mirror two of them at ten
// times their value.

#include <optional>
#include <string>
#include <string_view>

#include "omr/platform/Result.h"
#include "omr/reader/Settings.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

inline constexpr std::string_view kNoMarkValueSetting = "NoMarkValue";
inline constexpr std::string_view kMarkValueSetting = "MarkValue";
inline constexpr std::string_view kMultiValueSetting = "MultiValue";
inline constexpr std::string_view kMultiRangeSetting = "MultiRange";
inline constexpr std::string_view kTenAsZeroSetting = "chkTen";
inline constexpr std::string_view kMultiMarkedSetting = "chkMultiMarked";

inline constexpr std::string_view kDefaultNoMarkValue = "2.0";
inline constexpr std::string_view kDefaultMarkValue = "3.0";
inline constexpr std::string_view kDefaultMultiValue = "150";
inline constexpr std::string_view kDefaultMultiRange = "50";

inline constexpr std::string_view kInvalidThresholdMessage =
    "ﾏｰｸ無し閾値または薄いﾏｰｸ閾値の値が不正です";
inline constexpr std::string_view kResetThresholdsQuestion =
    "ﾏｰｸ無し検出・薄いﾏｰｸ検出・ﾄﾞｯﾄ数（複数選択問題のみ）のしきい値を全て初期化します。よろしいです"
    "か？";

// Density sliders hold ten times the density; they run from 0.0 to 10.0.
inline constexpr int kDensitySliderScale = 10;
inline constexpr int kDensitySliderMin = 0;
inline constexpr int kDensitySliderMax = 100;

// A cell is doubtful (red) below noMark and faint below faintMark.
struct DensityThresholds {
  double noMark = 2.0;
  double faintMark = 3.0;
};

// A multi-answer choice is marked above `minimum` dots and worth a caution when its count lies
// strictly within `range` of it.
struct DotThresholds {
  double minimum = 150;
  double range = 50;
};

// The text of one threshold setting, its default when the setting was never given.
std::string thresholdText(const Settings& settings, std::string_view name);
// The value of one threshold setting: its default when the setting was never given, nothing
// when its text is not a number.
std::optional<double> thresholdValue(const Settings& settings, std::string_view name);

// Both fail with kInvalidThresholdMessage when a text is not a number.
platform::Result<DensityThresholds> densityThresholds(const Settings& settings);
platform::Result<DotThresholds> dotThresholds(const Settings& settings);

// The slider position for a density text: ten times the value, cut to a whole number and kept
// within the slider's range; nothing when the text is not a number.
std::optional<int> sliderPositionForText(std::string_view densityText);
// The density text a slider position stands for: position / 10 in its shortest form ("2", "2.5").
std::string textForSliderPosition(int position);
// A moved slider writes its density into the setting it mirrors.
void applySliderPosition(Settings& settings, std::string_view settingName, int position);

struct DensitySliders {
  int noMark = 0;
  int faintMark = 0;
};

// Asks whether to reset all thresholds; on Yes puts the defaults into the settings and returns
// the slider positions that go with them. Does not recolour.
std::optional<DensitySliders> resetThresholds(Settings& settings, UserPrompts& prompts);

}  // namespace omr::reader
