/*
 * Tests how capture settings load from and save to the registry store, and how the reset buttons
 * work. The fixture gives each test a fresh store in a temporary folder and can read the raw value
 * stored under each name. Tests therefore check both the decoded settings and the exact text
 * written.
 */
#include <gtest/gtest.h>

#include "omr/capture/CaptureSettings.h"
#include "omr/testing/TempDir.h"

namespace omr::capture {
namespace {

using platform::Hive;

class CaptureSettingsStore : public ::testing::Test {
 protected:
  // Reads the raw string under the current-user settings key, bypassing the settings parser.
  std::optional<std::string> stored(const char* name) const {
    return m_store.read(Hive::CurrentUser, kSettingsKey, name);
  }
  omr::testing::TempDir m_dir;
  platform::RegistryStore m_store{m_dir / "registry"};
};

TEST_F(CaptureSettingsStore, AnEmptyStoreGivesTheDefaults) {
  // Starts true so the test sees loadCaptureSettings clear it when no folder is stored; the
  // default folder is the given documents folder plus Scanner.
  bool folderStored = true;
  const CaptureSettings s = loadCaptureSettings(m_store, "/home/u/Documents", &folderStored);
  EXPECT_FALSE(folderStored);
  EXPECT_EQ(s.page.naming.folder, "/home/u/Documents/Scanner");
  EXPECT_TRUE(s.page.naming.useCounter);
  EXPECT_EQ(s.page.naming.counter, 1u);
  EXPECT_EQ(s.page.step, 1);
  EXPECT_EQ(s.page.naming.digits, 4);
  EXPECT_EQ(s.page.naming.format, PageFormat::Jpeg);
  EXPECT_EQ(s.page.jpegQuality, 75);
  EXPECT_EQ(s.page.outputSizeIndex, 0);
  EXPECT_FALSE(s.clipboard);
  EXPECT_FALSE(s.preview);
  EXPECT_EQ(s.previewRect, (PreviewRect{0, 0, 400, 620}));
  // Index 17 is the last retouch entry; by default each entry is off with parameter 127.
  EXPECT_EQ(s.page.retouch[17], (EffectSetting{false, 127}));
}

TEST_F(CaptureSettingsStore, EverythingWrittenReadsBackUnderItsValueName) {
  CaptureSettings s = CaptureSettings::defaults("/d");
  // The counter 4000000000 is the highest value advanceCounter keeps, and it lies beyond the
  // signed 32-bit range, so the round trip tests the full width.
  s.page.naming = {"/scans", "class3-", false, 4000000000u, 7, PageFormat::Png};
  s.page.step = -2;
  s.page.jpegQuality = 90;
  s.page.outputSizeIndex = 3;
  s.clipboard = true;
  s.previewRect = {10, 20, 410, 640};
  s.page.retouch[5] = {true, 200};
  ASSERT_TRUE(saveCaptureSettings(m_store, s).ok());

  // Effects are stored as "on parameter" under a two-digit index, the preview rectangle as
  // comma-separated numbers, and Png as format 2.
  EXPECT_EQ(stored("effect05"), "1 200");
  EXPECT_EQ(stored("effect00"), "0 127");
  EXPECT_EQ(stored("preview_rect"), "10,20,410,640");
  EXPECT_EQ(stored("usecounter"), "0");
  EXPECT_EQ(stored("digit"), "7");
  EXPECT_EQ(stored("format"), "2");

  // A different documents folder shows that the stored folder wins over the default.
  const CaptureSettings back = loadCaptureSettings(m_store, "/elsewhere");
  EXPECT_EQ(back.page.naming.folder, "/scans");
  EXPECT_EQ(back.page.naming.prefix, "class3-");
  EXPECT_FALSE(back.page.naming.useCounter);
  EXPECT_EQ(back.page.naming.counter, 4000000000u);
  EXPECT_EQ(back.page.step, -2);
  EXPECT_EQ(back.page.naming.format, PageFormat::Png);
  EXPECT_EQ(back.page.jpegQuality, 90);
  EXPECT_EQ(back.page.outputSizeIndex, 3);
  EXPECT_TRUE(back.clipboard);
  EXPECT_EQ(back.previewRect, s.previewRect);
  EXPECT_EQ(back.page.retouch, s.page.retouch);
}

TEST_F(CaptureSettingsStore, ValuesOutOfRangeOrUnreadableTakeTheirDefaults) {
  // Each value is out of range, unparsable or short of fields, and each must fall back to its own
  // default.
  for (const auto& [name, value] :
       std::vector<std::pair<const char*, const char*>>{{"digit", "33"},
                                                        {"format", "3"},
                                                        {"jpeg_quality", "abc"},
                                                        {"size", "10"},
                                                        {"effect03", "1"},
                                                        {"preview_rect", "1,2,3"}}) {
    ASSERT_TRUE(m_store.write(Hive::CurrentUser, kSettingsKey, name, value).ok());
  }
  const CaptureSettings s = loadCaptureSettings(m_store, "/d");
  EXPECT_EQ(s.page.naming.digits, 4);
  EXPECT_EQ(s.page.naming.format, PageFormat::Jpeg);
  EXPECT_EQ(s.page.jpegQuality, 75);
  EXPECT_EQ(s.page.outputSizeIndex, 0);
  EXPECT_EQ(s.page.retouch[3], (EffectSetting{false, 127}));
  // An unreadable rectangle gives an empty PreviewRect, not the 0,0,400,620 that an empty store
  // gives.
  EXPECT_EQ(s.previewRect, PreviewRect{});
}

TEST(CaptureSettingsReset, EachButtonResetsItsOwnFields) {
  CaptureSettings s = CaptureSettings::defaults("/d");
  s.page.naming = {"/scans", "x", false, 50, 9, PageFormat::Bmp};
  s.page.step = 3;
  s.page.jpegQuality = 10;
  s.page.outputSizeIndex = 4;
  s.page.retouch[1] = {true, 3};
  s.clipboard = true;

  CaptureSettings naming = s;
  resetNaming(naming);
  EXPECT_EQ(naming.page.naming.folder, "/scans");
  EXPECT_EQ(naming.page.naming.prefix, "");
  EXPECT_TRUE(naming.page.naming.useCounter);
  EXPECT_EQ(naming.page.naming.counter, 1u);
  EXPECT_EQ(naming.page.naming.digits, 4);
  EXPECT_EQ(naming.page.naming.format, PageFormat::Jpeg);
  EXPECT_EQ(naming.page.step, 1);
  EXPECT_EQ(naming.page.jpegQuality, 75);
  // resetNaming also resets step and JPEG quality but keeps the folder, output size and retouch;
  // resetRetouch clears only the effects and output size.
  EXPECT_EQ(naming.page.outputSizeIndex, 4);  // the other button's field
  EXPECT_TRUE(naming.page.retouch[1].on);

  CaptureSettings retouch = s;
  resetRetouch(retouch);
  EXPECT_EQ(retouch.page.retouch, RetouchSettings{});
  EXPECT_EQ(retouch.page.outputSizeIndex, 0);
  EXPECT_EQ(retouch.page.naming.prefix, "x");
  EXPECT_TRUE(retouch.clipboard);
}

}  // namespace
}  // namespace omr::capture
