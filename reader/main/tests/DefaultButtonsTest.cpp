/*
 * Tests that each default button resets exactly its own group of settings to fixed values. It also
 * checks that buttons and control names map both ways without regard to case, and that the combo
 * boxes list their entries in order. Every start-up setting is first filled with a marker, so a
 * setting a button touches, or fails to touch, shows up in the comparison.
 */
#include "omr/reader/DefaultButtons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "omr/reader/ComboLists.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/SettingsStore.h"

namespace omr::reader {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace name = setting;

// A text no button restores, so any change a button makes is visible.
constexpr std::string_view kUntouched = "untouched";

// Every setting a button could reach, holding a marker text.
Settings markedSettings() {
  Settings settings;
  for (const StoredSetting& entry : startUpSettings()) {
    settings.setText(entry.name, std::string(kUntouched));
  }
  return settings;
}

// One button, its control name, and each setting it must set with the expected value; every other
// start-up setting must keep the marker.
struct ButtonCase {
  DefaultButton button;
  std::string_view controlName;
  std::map<std::string_view, std::string_view> sets;
};

// The feedback button also empties the three score position fields.
const ButtonCase kButtonCases[] = {
    {DefaultButton::Read,
     "btnReadDefault",
     {{name::kChkTen, "1"}, {name::kChkTrans, "0"}, {name::kChkRotate, "0"}}},
    {DefaultButton::Image,
     "btnImageDefault",
     {{name::kComboImageSize, "75"}, {name::kComboSharpenRate, "30"}}},
    {DefaultButton::MultiMarked,
     "btnMultiMarkedDefault",
     {{name::kChkMultiMarked, "0"}, {name::kTxtMultiMarked, "2.0"}}},
    {DefaultButton::NoMarked, "btnNoMarkedDefault", {{name::kTxtNoMarkedPer, "10"}}},
    {DefaultButton::Rotate, "btnRotateDefault", {{name::kComboRotateAngle, "なし"}}},
    {DefaultButton::ZeroColor, "btnZeroColorDefault", {{name::kZeroColor, "150"}}},
    {DefaultButton::ImageRotate, "btnImageRotateDefault", {{name::kComboImageRotate, "-90"}}},
    {DefaultButton::Feedback,
     "btnFeedbackDefault",
     {{name::kChkFeedbackValid, "1"},
      {name::kChkFeedbackMaruBatsu, "1"},
      {name::kChkFeedbackScore, "1"},
      {name::kChkFeedbackAnswer, "0"},
      {name::kTxtFeedbackResize, "30"},
      {name::kChkFeedbackRename, "0"},
      {name::kTxtFeedbackScoreX, ""},
      {name::kTxtFeedbackScoreY, ""},
      {name::kTxtFeedbackScoreSize, ""}}},
};

TEST(DefaultButtonsTest, EachButtonRestoresItsGroupAndNothingElse) {
  for (const ButtonCase& c : kButtonCases) {
    SCOPED_TRACE(c.controlName);
    // A freshly marked Settings for each case keeps one button's writes from hiding another's.
    Settings settings = markedSettings();
    restoreDefaults(settings, c.button);
    for (const StoredSetting& entry : startUpSettings()) {
      const auto it = c.sets.find(entry.name);
      // Names absent from the case's map must still read the marker text.
      const std::string_view expected = it == c.sets.end() ? kUntouched : it->second;
      EXPECT_EQ(settings.text(entry.name), expected) << entry.name;
    }
  }
}

// The feedback button's valid and rename values, "1" and "0", are the reverse of their start-up
// defaults, "0" and "1".
TEST(DefaultButtonsTest, FeedbackButtonDiffersFromTheFirstStart) {
  Settings settings;
  restoreDefaults(settings, DefaultButton::Feedback);
  EXPECT_TRUE(settings.isChecked(name::kChkFeedbackValid));
  EXPECT_FALSE(settings.isChecked(name::kChkFeedbackRename));
  for (const StoredSetting& entry : startUpSettings()) {
    if (entry.name == name::kChkFeedbackValid) {
      EXPECT_EQ(entry.loadDefault, "0");
    }
    if (entry.name == name::kChkFeedbackRename) {
      EXPECT_EQ(entry.loadDefault, "1");
    }
  }
}

TEST(DefaultButtonsTest, ButtonsAreFoundByTheirControlNames) {
  for (const ButtonCase& c : kButtonCases) {
    EXPECT_EQ(buttonName(c.button), c.controlName);
    EXPECT_EQ(defaultButtonNamed(c.controlName), c.button);
  }
  // The upper-case name shows that lookup ignores case; the name of another control gives nothing.
  EXPECT_EQ(defaultButtonNamed("BTNZEROCOLORDEFAULT"), DefaultButton::ZeroColor);
  EXPECT_EQ(defaultButtonNamed("btnOK"), std::nullopt);
}

TEST(ComboListsTest, ComboBoxesOfferTheirEntriesInOrder) {
  EXPECT_THAT(comboEntries(name::kComboImageSize), ElementsAre("25", "50", "75", "100"));
  EXPECT_THAT(comboEntries(name::kComboSharpenRate),
              ElementsAre("0", "10", "20", "30", "40", "50"));
  EXPECT_THAT(comboEntries(name::kComboRotateAngle), ElementsAre("なし", "-90", "90", "180"));
  // The lower-case name shows that combo lookup also ignores case. The zero-colour setting has no
  // list.
  EXPECT_THAT(comboEntries("comboimagerotate"), ElementsAre("-90", "90", "180"));
  EXPECT_THAT(comboEntries(name::kZeroColor), IsEmpty());
}

}  // namespace
}  // namespace omr::reader
