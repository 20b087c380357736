#pragma once
// The default buttons of the settings panel, each restoring the values of its group. These are
// the button defaults, which differ from the first-start defaults for chkFeedbackValid (on here)
// and chkFeedbackRename (off here).

#include <optional>
#include <span>
#include <string_view>

#include "omr/reader/Settings.h"

namespace omr::reader {

enum class DefaultButton {
  Read,         // btnReadDefault
  Image,        // btnImageDefault
  MultiMarked,  // btnMultiMarkedDefault
  NoMarked,     // btnNoMarkedDefault
  Rotate,       // btnRotateDefault
  ZeroColor,    // btnZeroColorDefault
  ImageRotate,  // btnImageRotateDefault
  Feedback,     // btnFeedbackDefault
};

struct SettingText {
  std::string_view name;  // a name of SettingNames.h
  std::string_view text;  // check boxes: "0" or "1"
};

// The values a button sets, in the order it sets them.
std::span<const SettingText> buttonDefaults(DefaultButton button);

void restoreDefaults(Settings& settings, DefaultButton button);

// The button's control name ("btnReadDefault"), and back (without regard to case).
std::string_view buttonName(DefaultButton button);
std::optional<DefaultButton> defaultButtonNamed(std::string_view controlName);

}  // namespace omr::reader
