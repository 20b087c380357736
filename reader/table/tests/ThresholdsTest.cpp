// The thresholds as the settings hold them, and the density sliders.

#include <gtest/gtest.h>

#include "omr/reader/Thresholds.h"
#include "testing/ScriptedPrompts.h"

namespace omr::reader {
namespace {

// With nothing stored, the density thresholds are 2.0 and 3.0 and the dot thresholds are minimum
// 150 and range 50.
TEST(Thresholds, DefaultsUntilGivenAndTextsThatAreNotNumbersFail) {
  Settings settings;
  auto density = densityThresholds(settings);
  ASSERT_TRUE(density);
  EXPECT_EQ(density->noMark, 2.0);
  EXPECT_EQ(density->faintMark, 3.0);
  auto dots = dotThresholds(settings);
  ASSERT_TRUE(dots);
  EXPECT_EQ(dots->minimum, 150);
  EXPECT_EQ(dots->range, 50);

  // Stored texts are trimmed and may carry a plus sign. The lower-case name "nomarkvalue" is still
  // found as the no-mark value.
  settings.setText("nomarkvalue", " 2.5 ");
  settings.setText(kMultiRangeSetting, "+20");
  EXPECT_EQ(densityThresholds(settings)->noMark, 2.5) << "value names compare without case";
  EXPECT_EQ(dotThresholds(settings)->range, 20);

  // Empty text, letters, trailing characters, infinity, NaN and a comma decimal each make
  // densityThresholds fail with the same message.
  for (const char* bad : {"", "abc", "2.0x", "inf", "nan", "1,5"}) {
    settings.setText(kMarkValueSetting, bad);
    const auto result = densityThresholds(settings);
    ASSERT_FALSE(result) << bad;
    EXPECT_EQ(result.error().message, "ﾏｰｸ無し閾値または薄いﾏｰｸ閾値の値が不正です");
  }
}

TEST(Thresholds, SlidersHoldTenTimesTheDensity) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"2.0", 20}, {"2.35", 23}, {"0.29", 2},        {"7", 70},
      {"50", 100}, {"-1", 0},    {"x", std::nullopt}};
  for (const auto& [text, position] : cases)
    EXPECT_EQ(sliderPositionForText(text), position) << text;
  // Back to text, the position is divided by ten with no trailing zero: 20 gives "2", 7 gives
  // "0.7".
  EXPECT_EQ(textForSliderPosition(20), "2");
  EXPECT_EQ(textForSliderPosition(25), "2.5");
  EXPECT_EQ(textForSliderPosition(7), "0.7");
  // Every slider position comes back unchanged after going to text and back.
  for (int position = kDensitySliderMin; position <= kDensitySliderMax; ++position) {
    EXPECT_EQ(sliderPositionForText(textForSliderPosition(position)), position);
  }
  Settings settings;
  applySliderPosition(settings, kNoMarkValueSetting, 33);
  EXPECT_EQ(settings.text(kNoMarkValueSetting), "3.3");
}

// The first answer, No, leaves the settings as they were and returns empty. The second, Yes,
// restores every default and returns slider positions 20 and 30, ten times 2.0 and 3.0.
TEST(Thresholds, ResetAsksThenRestoresTheDefaults) {
  Settings settings;
  settings.setText(kNoMarkValueSetting, "4.0");
  settings.setText(kMultiValueSetting, "99");
  testing::ScriptedPrompts prompts;
  prompts.answers = {MessageAnswer::No, MessageAnswer::Yes};

  EXPECT_FALSE(resetThresholds(settings, prompts));
  EXPECT_EQ(settings.text(kNoMarkValueSetting), "4.0");

  const auto sliders = resetThresholds(settings, prompts);
  ASSERT_TRUE(sliders);
  EXPECT_EQ(sliders->noMark, 20);
  EXPECT_EQ(sliders->faintMark, 30);
  EXPECT_EQ(settings.text(kNoMarkValueSetting), "2.0");
  EXPECT_EQ(settings.text(kMarkValueSetting), "3.0");
  EXPECT_EQ(settings.text(kMultiValueSetting), "150");
  EXPECT_EQ(settings.text(kMultiRangeSetting), "50");

  // Both calls showed the same warning with Yes/No buttons.
  ASSERT_EQ(prompts.messages.size(), 2u);
  for (const auto& message : prompts.messages) {
    EXPECT_EQ(message.text,
              "ﾏｰｸ無し検出・薄いﾏｰｸ検出・ﾄﾞｯﾄ数（複数選択問題のみ）のしきい値を全て初期化します。よ"
              "ろしいですか？");
    EXPECT_EQ(message.icon, MessageIcon::Warning);
    EXPECT_EQ(message.buttons, MessageButtons::YesNo);
  }
}

}  // namespace
}  // namespace omr::reader
