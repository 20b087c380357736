/*
 * Checks how the panel's thresholds and window place pass through a registry store:
 * loadPanelSettings fills a Settings from the store, and savePanelSettings writes it back. Loading
 * gives defaults for missing or blank thresholds, trims trailing line ends, keeps non-numeric text
 * as stored, and takes a window place only when it is above zero. Saving writes only numeric
 * values, keeps the stored value when a setting is not a number, skips settings that were never
 * set, and returns false when the store cannot be written.
 */
#include "omr/reader/PanelSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "TempRegistry.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader {
namespace {

using testing::TempRegistry;
namespace name = setting;

class PanelSettingsTest : public ::testing::Test {
 protected:
  // Builds a fresh Settings on each call, so a load never sees values from an earlier one.
  Settings load() {
    Settings settings;
    loadPanelSettings(settings, m_registry.store());
    return settings;
  }

  TempRegistry m_registry;
};

TEST_F(PanelSettingsTest, EmptyStoreGivesTheThresholdDefaultsAndNoWindowPlace) {
  const Settings settings = load();
  EXPECT_EQ(settings.text(name::kNoMarkValue), "2.0");
  EXPECT_EQ(settings.text(name::kMarkValue), "3.0");
  EXPECT_EQ(settings.text(name::kMultiValue), "150");
  EXPECT_EQ(settings.text(name::kMultiRange), "50");
  EXPECT_FALSE(settings.has(name::kFormTop));
  EXPECT_FALSE(settings.has(name::kFormHeight));
}

TEST_F(PanelSettingsTest, StoredValuesAreTakenAndBlankOnesDefault) {
  m_registry.put(name::kNoMarkValue, "1.5");
  // Whitespace and line ends alone count as blank, so the default 3.0 applies.
  m_registry.put(name::kMarkValue, " \r\n");
  m_registry.put(name::kMultiValue, "abc");  // reported when the table is coloured, not here
  m_registry.put(name::kFormTop, "1200");
  // The trailing CRLF is trimmed on load.
  m_registry.put(name::kFormHeight, "6000\r\n");
  const Settings settings = load();
  EXPECT_EQ(settings.text(name::kNoMarkValue), "1.5");
  EXPECT_EQ(settings.text(name::kMarkValue), "3.0");
  EXPECT_EQ(settings.text(name::kMultiValue), "abc");
  EXPECT_EQ(settings.text(name::kMultiRange), "50");
  EXPECT_EQ(settings.text(name::kFormTop), "1200");
  EXPECT_EQ(settings.text(name::kFormHeight), "6000");
}

TEST_F(PanelSettingsTest, OnlyAWindowPlaceAboveZeroIsUsed) {
  // Zero, negatives, text, empty and hex text each fail the above-zero check, so the place already
  // set stays.
  for (const std::string_view stored : {"0", "-300", "abc", "", "0x10"}) {
    m_registry.put(name::kFormTop, stored);
    Settings settings;
    settings.setText(name::kFormTop, "900");  // where the window already is
    loadPanelSettings(settings, m_registry.store());
    EXPECT_EQ(settings.text(name::kFormTop), "900") << "stored \"" << stored << "\"";
  }
}

TEST_F(PanelSettingsTest, ClosingWritesNumbersOnlyAndTheyLoadBack) {
  m_registry.put(name::kMarkValue, "3.5");
  Settings settings;
  settings.setText(name::kNoMarkValue, "2.5");
  settings.setText(name::kMarkValue, "x3");  // not a number: the stored value stays
  settings.setText(name::kMultiValue, "120");
  settings.setText(name::kMultiRange, "40");
  settings.setText(name::kFormTop, "450");
  // FormHeight never set: nothing is written for it.
  platform::RegistryStore store = m_registry.store();
  ASSERT_TRUE(savePanelSettings(settings, store));

  EXPECT_EQ(m_registry.get(name::kMarkValue), "3.5");
  // FormHeight was never set, so the store has no entry for it.
  EXPECT_EQ(m_registry.get(name::kFormHeight), std::nullopt);
  const Settings reloaded = load();
  EXPECT_EQ(reloaded.text(name::kNoMarkValue), "2.5");
  EXPECT_EQ(reloaded.text(name::kMarkValue), "3.5");
  EXPECT_EQ(reloaded.text(name::kMultiValue), "120");
  EXPECT_EQ(reloaded.text(name::kMultiRange), "40");
  EXPECT_EQ(reloaded.text(name::kFormTop), "450");
}

TEST_F(PanelSettingsTest, WriteFailureIsReported) {
  // A store whose writes fail makes save return false.
  platform::RegistryStore broken = m_registry.brokenStore();
  Settings settings;
  settings.setText(name::kNoMarkValue, "2.0");
  EXPECT_FALSE(savePanelSettings(settings, broken));
}

}  // namespace
}  // namespace omr::reader
