/*
 * Looks up a drop-down list's fixed entries by the list's setting name, compared without regard to
 * ASCII case. A name that no list has gets an empty span, so the caller fills nothing. The entries
 * keep their display order.
 */
#include "omr/reader/ComboLists.h"

#include <array>

#include "AsciiCase.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader {
namespace {

constexpr std::array<std::string_view, 4> kImageSizes = {"25", "50", "75", "100"};
constexpr std::array<std::string_view, 6> kSharpenRates = {"0", "10", "20", "30", "40", "50"};
// "なし" (none) leaves the extracted pages as they are.
constexpr std::array<std::string_view, 4> kRotateAngles = {"なし", "-90", "90", "180"};
constexpr std::array<std::string_view, 3> kImageRotations = {"-90", "90", "180"};

struct ComboList {
  std::string_view name;
  std::span<const std::string_view> entries;
};

// The search stops at the first matching name, so a name listed twice would only ever give its
// first list.
constexpr std::array kComboLists = {
    ComboList{setting::kComboImageSize, kImageSizes},
    ComboList{setting::kComboSharpenRate, kSharpenRates},
    ComboList{setting::kComboRotateAngle, kRotateAngles},
    ComboList{setting::kComboImageRotate, kImageRotations},
};

}  // namespace

std::span<const std::string_view> comboEntries(std::string_view comboName) {
  for (const ComboList& list : kComboLists) {
    if (equalIgnoringAsciiCase(list.name, comboName)) return list.entries;
  }
  return {};
}

}  // namespace omr::reader
