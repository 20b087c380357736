#pragma once
// The entries the settings panel's combo boxes offer. The user may also type any other value.

#include <span>
#include <string_view>

namespace omr::reader {

// Entries of the combo box of that setting name ("ComboImageSize", "ComboSharpenRate",
// "ComboRotateAngle", "ComboImageRotate"; case does not matter), in list order; empty for any
// other name.
std::span<const std::string_view> comboEntries(std::string_view comboName);

}  // namespace omr::reader
