/*
 * Maps each restore-defaults button to the setting values it writes back and to its control name,
 * from tables fixed at compile time. restoreDefaults walks a button's span and stores each text
 * through setText in table order. A control name is turned back into its button without regard to
 * ASCII case. The blank texts reset the score position and size boxes to empty.
 */
#include "omr/reader/DefaultButtons.h"

#include <algorithm>
#include <array>

#include "AsciiCase.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader {
namespace {

namespace name = setting;

// Values are kept as texts, the form setText stores. The check boxes take "1" or "0".
constexpr std::array kReadDefaults = {
    SettingText{name::kChkTen, "1"},
    SettingText{name::kChkTrans, "0"},
    SettingText{name::kChkRotate, "0"},
};
constexpr std::array kImageDefaults = {
    SettingText{name::kComboImageSize, "75"},
    SettingText{name::kComboSharpenRate, "30"},
};
constexpr std::array kMultiMarkedDefaults = {
    SettingText{name::kChkMultiMarked, "0"},
    SettingText{name::kTxtMultiMarked, "2.0"},
};
constexpr std::array kNoMarkedDefaults = {SettingText{name::kTxtNoMarkedPer, "10"}};
// Matches the first entry of the rotation combo's list, the one that leaves pages unturned.
constexpr std::array kRotateDefaults = {SettingText{name::kComboRotateAngle, "なし"}};
constexpr std::array kZeroColorDefaults = {SettingText{name::kZeroColor, "150"}};
constexpr std::array kImageRotateDefaults = {SettingText{name::kComboImageRotate, "-90"}};
constexpr std::array kFeedbackDefaults = {
    SettingText{name::kChkFeedbackValid, "1"},
    SettingText{name::kChkFeedbackMaruBatsu, "1"},
    SettingText{name::kChkFeedbackScore, "1"},
    SettingText{name::kChkFeedbackAnswer, "0"},
    SettingText{name::kTxtFeedbackResize, "30"},
    SettingText{name::kChkFeedbackRename, "0"},
    SettingText{name::kTxtFeedbackScoreX, ""},
    SettingText{name::kTxtFeedbackScoreY, ""},
    SettingText{name::kTxtFeedbackScoreSize, ""},
};

struct ButtonEntry {
  DefaultButton button;
  std::string_view controlName;
  std::span<const SettingText> values;
};

constexpr std::array kButtons = {
    ButtonEntry{DefaultButton::Read, "btnReadDefault", kReadDefaults},
    ButtonEntry{DefaultButton::Image, "btnImageDefault", kImageDefaults},
    ButtonEntry{DefaultButton::MultiMarked, "btnMultiMarkedDefault", kMultiMarkedDefaults},
    ButtonEntry{DefaultButton::NoMarked, "btnNoMarkedDefault", kNoMarkedDefaults},
    ButtonEntry{DefaultButton::Rotate, "btnRotateDefault", kRotateDefaults},
    ButtonEntry{DefaultButton::ZeroColor, "btnZeroColorDefault", kZeroColorDefaults},
    ButtonEntry{DefaultButton::ImageRotate, "btnImageRotateDefault", kImageRotateDefaults},
    ButtonEntry{DefaultButton::Feedback, "btnFeedbackDefault", kFeedbackDefaults},
};

// Expects the button to be in kButtons, because the search result is used without a check against
// the end.
const ButtonEntry& entryOf(DefaultButton button) {
  return *std::find_if(kButtons.begin(), kButtons.end(),
                       [button](const ButtonEntry& entry) { return entry.button == button; });
}

}  // namespace

std::span<const SettingText> buttonDefaults(DefaultButton button) {
  return entryOf(button).values;
}

// Writes the values in table order. For Feedback that is nine setText calls, three of them with
// empty text.
void restoreDefaults(Settings& settings, DefaultButton button) {
  for (const SettingText& value : buttonDefaults(button)) {
    settings.setText(value.name, std::string(value.text));
  }
}

std::string_view buttonName(DefaultButton button) { return entryOf(button).controlName; }

// The first entry whose name matches without regard to ASCII case wins, so "BTNREADDEFAULT" gives
// Read. An unknown name gives nothing.
std::optional<DefaultButton> defaultButtonNamed(std::string_view controlName) {
  for (const ButtonEntry& entry : kButtons) {
    if (equalIgnoringAsciiCase(entry.controlName, controlName)) return entry.button;
  }
  return std::nullopt;
}

}  // namespace omr::reader
