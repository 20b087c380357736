/*
 * Tests loading the settings at start-up and saving them at shut-down against a temporary
 * registry. The fixture's load starts from empty Settings and expects loadSettings to succeed;
 * save expects saveSettings to succeed. A test using either therefore also fails when that step
 * reports an error. The tests cover the load defaults, the sample layout and scan chosen when no
 * layout file is stored, and the fixed read and write orders. They also cover the cleaning of
 * check boxes against text boxes, the save rule for each kind of emptied box, and the ChkTrans
 * spelling.
 */
#include "omr/reader/SettingsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TempRegistry.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader {
namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::Not;
using testing::TempRegistry;
namespace name = setting;

// The program folder handed to loadSettings; the two sample paths below lie under it.
const std::filesystem::path kProgramFolder = "/opt/omrex";
const std::string kSampleLayout = "/opt/omrex/samples/50問10択.ini";
const std::string kSampleScan = "/opt/omrex/samples/50問10択のスキャン画像サンプル.jpg";

class SettingsStoreTest : public ::testing::Test {
 protected:
  // A fresh Settings on every call, so a reload shows only what loadSettings put in it.
  Settings load() {
    Settings settings;
    platform::RegistryStore store = m_registry.store();
    EXPECT_TRUE(loadSettings(settings, store, kProgramFolder));
    return settings;
  }
  void save(const Settings& settings) {
    platform::RegistryStore store = m_registry.store();
    EXPECT_TRUE(saveSettings(settings, store));
  }

  TempRegistry m_registry;
};

// With an empty registry, every value takes its load default, and the samples are preselected
// because IniFile is missing.
TEST_F(SettingsStoreTest, FirstStartGivesTheLoadDefaultsAndPreselectsTheSamples) {
  const Settings settings = load();
  const std::map<std::string_view, std::string> expected = {
      {name::kIniFile, kSampleLayout},
      {name::kTxtSource, kSampleScan},
      {name::kIniFile2, ""},
      {name::kChkTrans, "0"},
      {name::kChkTen, "1"},
      {name::kChkRotate, "0"},
      {name::kComboImageSize, "75"},
      {name::kComboSharpenRate, "30"},
      {name::kChkMultiMarked, "0"},
      {name::kTxtMultiMarked, "2.0"},
      {name::kTxtNoMarkedPer, "10"},
      {name::kComboRotateAngle, "なし"},
      {name::kComboImageRotate, "-90"},
      {name::kZeroColor, "150"},
      {name::kChkFeedbackValid, "0"},
      {name::kChkFeedbackMaruBatsu, "1"},
      {name::kChkFeedbackScore, "1"},
      {name::kChkFeedbackAnswer, "0"},
      {name::kChkFeedbackRename, "1"},
      {name::kTxtFeedbackResize, "30"},
      {name::kTxtFeedbackScoreX, ""},
      {name::kTxtFeedbackScoreY, ""},
      {name::kTxtFeedbackScoreSize, ""},
  };
  // has is checked as well as text, since several defaults are the empty text.
  for (const auto& [valueName, text] : expected) {
    EXPECT_TRUE(settings.has(valueName)) << valueName;
    EXPECT_EQ(settings.text(valueName), text) << valueName;
  }
  // The value " " under _Dummy is written during loading.
  EXPECT_EQ(m_registry.get(name::kDummy), " ") << "start-up makes sure the key exists";
}

// The read order lists "chkTrans" and never txtSource, which load sets only from whether IniFile
// was found.
TEST_F(SettingsStoreTest, StartUpReadsInItsFixedOrder) {
  std::vector<std::string_view> names;
  for (const StoredSetting& entry : startUpSettings()) names.push_back(entry.name);
  EXPECT_THAT(names,
              ElementsAreArray<std::string_view>(
                  {"IniFile", "IniFile2", "chkTrans", "chkTen", "chkRotate", "ComboImageSize",
                   "ComboSharpenRate", "chkMultiMarked", "txtMultiMarked", "txtNoMarkedPer",
                   "ComboRotateAngle", "ComboImageRotate", "ZeroColor", "chkFeedbackValid",
                   "chkFeedbackMaruBatsu", "chkFeedbackScore", "chkFeedbackAnswer",
                   "chkFeedbackRename", "txtFeedbackResize", "txtFeedbackScoreX",
                   "txtFeedbackScoreY", "txtFeedbackScoreSize"}));
}

// Blank means made only of NUL, blanks and line ends; the string_view of length 2 keeps its NUL. A
// blank IniFile counts as missing, so the samples are chosen, while IniFile2's two blanks are
// kept.
TEST_F(SettingsStoreTest, BlankLayoutFileCountsAsMissingButTheBackLayoutIsTakenAsRead) {
  for (const std::string_view blank :
       std::initializer_list<std::string_view>{"", "   ", " \r\n", {"\0 ", 2}}) {
    m_registry.put(name::kIniFile, blank);
    m_registry.put(name::kIniFile2, "  ");
    const Settings settings = load();
    EXPECT_EQ(settings.text(name::kIniFile), kSampleLayout);
    EXPECT_EQ(settings.text(name::kTxtSource), kSampleScan);
    EXPECT_EQ(settings.text(name::kIniFile2), "  ");
  }
}

// The leading blank stays, and with a layout stored txtSource is not set at all.
TEST_F(SettingsStoreTest, StoredLayoutFileLeavesTheImageListAlone) {
  m_registry.put(name::kIniFile, " /data/sheet.ini");
  const Settings settings = load();
  EXPECT_EQ(settings.text(name::kIniFile), " /data/sheet.ini") << "text boxes take it unchanged";
  EXPECT_FALSE(settings.has(name::kTxtSource));
}

TEST_F(SettingsStoreTest, CheckBoxesAreCleanedWholeNumbersAndTextsAreKeptAsStored) {
  struct Case {
    std::string_view valueName;
    std::string stored;
    std::string_view expected;
  };
  // Check boxes: surrounding blanks and line ends are dropped, any whole number other than 0
  // becomes "1", and text that is blank or not a whole number takes the load default. Text boxes
  // keep what is stored, except that a blank txtMultiMarked takes its default "2.0".
  const Case cases[] = {
      {name::kChkTrans, "1\r\n", "1"},
      {name::kChkTen, " 0 ", "0"},
      {name::kChkRotate, "7", "1"},
      {name::kChkMultiMarked, "-1", "1"},
      {name::kChkFeedbackValid, "yes", "0"},       // not a number: the load default
      {name::kChkFeedbackAnswer, "1.5", "0"},      // not a whole number: the load default
      {name::kChkFeedbackScore, "\r\n", "1"},      // blank: the load default
      {name::kZeroColor, " 120\r\n", " 120\r\n"},  // a text box gets what is stored
      {name::kTxtNoMarkedPer, "abc", "abc"},       // checked only when a run reads it
      {name::kComboRotateAngle, "90", "90"},
      {name::kTxtMultiMarked, "   ", "2.0"},
      {name::kTxtFeedbackScoreX, "200", "200"},
  };
  // Every name differs, so all cases can be stored before one single load.
  for (const Case& c : cases) m_registry.put(c.valueName, c.stored);
  const Settings settings = load();
  for (const Case& c : cases) {
    EXPECT_EQ(settings.text(c.valueName), c.expected) << c.valueName;
  }
}

TEST_F(SettingsStoreTest, ShutDownWritesInItsFixedOrderWithItsRules) {
  Settings settings;
  settings.setText(name::kIniFile, "/a/front.ini");
  settings.setText(name::kIniFile2, "");
  settings.setChecked(name::kChkTrans, true);
  settings.setChecked(name::kChkTen, false);
  settings.setText(name::kComboRotateAngle, "90");
  settings.setText(name::kTxtMultiMarked, "");  // left out: an emptied box keeps what is stored
  settings.setText(name::kTxtNoMarkedPer, "12");
  settings.setText(name::kComboImageSize, "50");
  settings.setText(name::kComboSharpenRate, "20");
  settings.setText(name::kZeroColor, "");
  settings.setChecked(name::kChkFeedbackValid, true);
  settings.setText(name::kTxtFeedbackResize, "40");
  settings.setText(name::kTxtFeedbackScoreY, "300");
  // Never set: ComboImageRotate (left out like an empty box), the remaining check boxes (off).

  const std::optional<std::string> none;
  // The write order differs from the read order, and "ChkTrans" is spelled with a capital. An
  // empty IniFile2 is a deletion (none). An emptied txtMultiMarked and a never-set
  // ComboImageRotate are left out. Never-set check boxes write "0". Empty or never-set text boxes
  // such as ZeroColor and txtFeedbackScoreX write "".
  const std::vector<SettingChange> expected = {
      {"_Dummy", " "},
      {"IniFile", "/a/front.ini"},
      {"IniFile2", none},
      {"ChkTrans", "1"},
      {"chkTen", "0"},
      {"chkRotate", "0"},
      {"chkMultiMarked", "0"},
      {"ComboRotateAngle", "90"},
      {"txtNoMarkedPer", "12"},
      {"ComboImageSize", "50"},
      {"ComboSharpenRate", "20"},
      {"ZeroColor", ""},
      {"chkFeedbackValid", "1"},
      {"chkFeedbackMaruBatsu", "0"},
      {"chkFeedbackScore", "0"},
      {"chkFeedbackAnswer", "0"},
      {"chkFeedbackRename", "0"},
      {"txtFeedbackResize", "40"},
      {"txtFeedbackScoreX", ""},
      {"txtFeedbackScoreY", "300"},
      {"txtFeedbackScoreSize", ""},
  };
  // The changes are computed without touching the registry, so their order can be compared
  // exactly.
  EXPECT_EQ(shutDownChanges(settings), expected);
}

TEST_F(SettingsStoreTest, EverySettingSurvivesSaveAndLoad) {
  Settings settings = load();
  const std::map<std::string_view, std::string> changed = {
      {name::kIniFile, "/home/u/表.ini"},
      {name::kIniFile2, "/home/u/裏.ini"},
      {name::kChkTrans, "1"},
      {name::kChkTen, "0"},
      {name::kChkRotate, "1"},
      {name::kComboImageSize, "100"},
      {name::kComboSharpenRate, "0"},
      {name::kChkMultiMarked, "1"},
      {name::kTxtMultiMarked, "1.5"},
      {name::kTxtNoMarkedPer, "15"},
      {name::kComboRotateAngle, "180"},
      {name::kComboImageRotate, "90"},
      {name::kZeroColor, "200"},
      {name::kChkFeedbackValid, "1"},
      {name::kChkFeedbackMaruBatsu, "0"},
      {name::kChkFeedbackScore, "0"},
      {name::kChkFeedbackAnswer, "1"},
      {name::kChkFeedbackRename, "0"},
      {name::kTxtFeedbackResize, "55"},
      {name::kTxtFeedbackScoreX, "200"},
      {name::kTxtFeedbackScoreY, "210"},
      {name::kTxtFeedbackScoreSize, "80"},
  };
  // Check boxes are set through their texts "1" and "0" here and must reload as the same texts.
  for (const auto& [valueName, text] : changed) settings.setText(valueName, text);
  save(settings);

  const Settings reloaded = load();
  for (const auto& [valueName, text] : changed) {
    EXPECT_EQ(reloaded.text(valueName), text) << valueName;
  }
  EXPECT_FALSE(reloaded.has(name::kTxtSource)) << "a stored layout file preselects nothing";
}

// The first save stores real values. The second empties all four boxes, and each follows its own
// rule in the registry and on reload.
TEST_F(SettingsStoreTest, EmptiedBoxesFollowTheirSaveRules) {
  Settings settings = load();
  settings.setText(name::kTxtMultiMarked, "3.5");
  settings.setText(name::kTxtFeedbackScoreX, "200");
  settings.setText(name::kIniFile, "/data/sheet.ini");
  settings.setText(name::kIniFile2, "/data/back.ini");
  save(settings);

  settings.setText(name::kTxtMultiMarked, "");
  settings.setText(name::kTxtFeedbackScoreX, "");
  settings.setText(name::kIniFile, "");
  settings.setText(name::kIniFile2, "");
  save(settings);

  EXPECT_EQ(m_registry.get(name::kTxtMultiMarked), "3.5");
  EXPECT_EQ(m_registry.get(name::kTxtFeedbackScoreX), "");
  // An emptied layout box is deleted from the registry, so the reload below falls back to the
  // samples again.
  EXPECT_EQ(m_registry.get(name::kIniFile), std::nullopt);
  EXPECT_EQ(m_registry.get(name::kIniFile2), std::nullopt);

  const Settings reloaded = load();
  EXPECT_EQ(reloaded.text(name::kTxtMultiMarked), "3.5");
  EXPECT_EQ(reloaded.text(name::kTxtFeedbackScoreX), "");
  EXPECT_EQ(reloaded.text(name::kIniFile), kSampleLayout);
  EXPECT_EQ(reloaded.text(name::kTxtSource), kSampleScan);
  // A missing IniFile2 reloads as its default "".
  EXPECT_EQ(reloaded.text(name::kIniFile2), "");
}

// The transpose setting is written as "ChkTrans" yet read back through "chkTrans".
TEST_F(SettingsStoreTest, TransposeIsWrittenAsChkTransAndReadBackAsChkTrans) {
  Settings settings;
  settings.setChecked(name::kChkTrans, true);
  save(settings);

  const std::vector<std::string> stored =
      m_registry.store().valueNames(platform::Hive::CurrentUser, kSettingsKey);
  EXPECT_THAT(stored, Contains("ChkTrans"));
  // Only one spelling exists in the store.
  EXPECT_THAT(stored, Not(Contains("chkTrans")));
  EXPECT_EQ(load().text("chkTrans"), "1");

  // Because names ignore case, this put replaces the stored ChkTrans rather than adding a second
  // value.
  m_registry.put("CHKTRANS", "0");
  EXPECT_EQ(load().text(name::kChkTrans), "0") << "one value, whatever the spelling";
}

TEST_F(SettingsStoreTest, FailuresAreReportedButLoadingStillGivesDefaults) {
  platform::RegistryStore broken = m_registry.brokenStore();
  Settings settings;
  // Loading reports the failure but still fills in the defaults and the samples.
  EXPECT_FALSE(loadSettings(settings, broken, kProgramFolder));
  EXPECT_EQ(settings.text(name::kIniFile), kSampleLayout);
  EXPECT_EQ(settings.text(name::kChkTen), "1");

  const platform::Status saved = saveSettings(settings, broken);
  ASSERT_FALSE(saved);
  // _Dummy is the first change written, so its failure is the one reported.
  EXPECT_THAT(saved.error().message, ::testing::HasSubstr("_Dummy")) << "the first failure";
}

}  // namespace
}  // namespace omr::reader
