/*
 * Reads the start-up settings from the settings key into a Settings object, and at shut-down turns
 * a Settings object back into a list of writes and deletions. Start-up first writes a placeholder
 * value, then reads each kStartUpSettings entry and cleans it by its kind. A blank layout file is
 * replaced by the sample layout and sample scan from the program folder. Shut-down builds changes
 * from kShutDownSettings by each entry's rule, with the placeholder first. saveSettings applies
 * every change and returns the first failure.
 */
#include "omr/reader/SettingsStore.h"

#include <array>

#include "omr/reader/NumberText.h"
#include "omr/reader/CompactText.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/SettingsRegistry.h"

namespace omr::reader {
namespace {

using platform::Status;
namespace name = setting;

constexpr std::string_view kSampleFolder = "samples";
constexpr std::string_view kSampleLayoutName = "50問10択.ini";
constexpr std::string_view kSampleScanName = "50問10択のスキャン画像サンプル.jpg";
// Written under kDummy first at start-up and first at shut-down.
constexpr std::string_view kDummyText = " ";

// Gives the read order and the default that replaces a blank value. kIniFile2 is AsRead, so it is
// neither cleaned nor defaulted.
constexpr std::array kStartUpSettings = {
    StoredSetting{name::kIniFile, StoredKind::LayoutFile, ""},
    StoredSetting{name::kIniFile2, StoredKind::AsRead, ""},
    StoredSetting{name::kChkTrans, StoredKind::CheckBox, "0"},
    StoredSetting{name::kChkTen, StoredKind::CheckBox, "1"},
    StoredSetting{name::kChkRotate, StoredKind::CheckBox, "0"},
    StoredSetting{name::kComboImageSize, StoredKind::Text, "75"},
    StoredSetting{name::kComboSharpenRate, StoredKind::Text, "30"},
    StoredSetting{name::kChkMultiMarked, StoredKind::CheckBox, "0"},
    StoredSetting{name::kTxtMultiMarked, StoredKind::Text, "2.0"},
    StoredSetting{name::kTxtNoMarkedPer, StoredKind::Text, "10"},
    StoredSetting{name::kComboRotateAngle, StoredKind::Text, "なし"},
    StoredSetting{name::kComboImageRotate, StoredKind::Text, "-90"},
    StoredSetting{name::kZeroColor, StoredKind::Text, "150"},
    StoredSetting{name::kChkFeedbackValid, StoredKind::CheckBox, "0"},
    StoredSetting{name::kChkFeedbackMaruBatsu, StoredKind::CheckBox, "1"},
    StoredSetting{name::kChkFeedbackScore, StoredKind::CheckBox, "1"},
    StoredSetting{name::kChkFeedbackAnswer, StoredKind::CheckBox, "0"},
    StoredSetting{name::kChkFeedbackRename, StoredKind::CheckBox, "1"},
    StoredSetting{name::kTxtFeedbackResize, StoredKind::Text, "30"},
    StoredSetting{name::kTxtFeedbackScoreX, StoredKind::Text, ""},
    StoredSetting{name::kTxtFeedbackScoreY, StoredKind::Text, ""},
    StoredSetting{name::kTxtFeedbackScoreSize, StoredKind::Text, ""},
};

enum class SaveRule {
  DeleteWhenEmpty,  // a path: an empty box removes the value
  CheckState,       // "1" when checked, else "0"
  SkipWhenEmpty,    // an emptied box leaves the stored value as it was
  Always,           // the text, empty or not
};

// writtenName is the stored value and settingName is the setting it comes from. The two differ
// only for the trans check box, which is read at start-up as kChkTrans but written as
// kChkTransWritten.
struct SavedSetting {
  std::string_view writtenName;
  std::string_view settingName;
  SaveRule rule;
};

// Gives the write order at shut-down, which differs from the read order. Each start-up entry
// appears exactly once.
constexpr std::array kShutDownSettings = {
    SavedSetting{name::kIniFile, name::kIniFile, SaveRule::DeleteWhenEmpty},
    SavedSetting{name::kIniFile2, name::kIniFile2, SaveRule::DeleteWhenEmpty},
    SavedSetting{name::kChkTransWritten, name::kChkTrans, SaveRule::CheckState},
    SavedSetting{name::kChkTen, name::kChkTen, SaveRule::CheckState},
    SavedSetting{name::kChkRotate, name::kChkRotate, SaveRule::CheckState},
    SavedSetting{name::kChkMultiMarked, name::kChkMultiMarked, SaveRule::CheckState},
    SavedSetting{name::kComboRotateAngle, name::kComboRotateAngle, SaveRule::SkipWhenEmpty},
    SavedSetting{name::kComboImageRotate, name::kComboImageRotate, SaveRule::SkipWhenEmpty},
    SavedSetting{name::kTxtMultiMarked, name::kTxtMultiMarked, SaveRule::SkipWhenEmpty},
    SavedSetting{name::kTxtNoMarkedPer, name::kTxtNoMarkedPer, SaveRule::SkipWhenEmpty},
    SavedSetting{name::kComboImageSize, name::kComboImageSize, SaveRule::SkipWhenEmpty},
    SavedSetting{name::kComboSharpenRate, name::kComboSharpenRate, SaveRule::SkipWhenEmpty},
    SavedSetting{name::kZeroColor, name::kZeroColor, SaveRule::Always},
    SavedSetting{name::kChkFeedbackValid, name::kChkFeedbackValid, SaveRule::CheckState},
    SavedSetting{name::kChkFeedbackMaruBatsu, name::kChkFeedbackMaruBatsu, SaveRule::CheckState},
    SavedSetting{name::kChkFeedbackScore, name::kChkFeedbackScore, SaveRule::CheckState},
    SavedSetting{name::kChkFeedbackAnswer, name::kChkFeedbackAnswer, SaveRule::CheckState},
    SavedSetting{name::kChkFeedbackRename, name::kChkFeedbackRename, SaveRule::CheckState},
    SavedSetting{name::kTxtFeedbackResize, name::kTxtFeedbackResize, SaveRule::Always},
    SavedSetting{name::kTxtFeedbackScoreX, name::kTxtFeedbackScoreX, SaveRule::Always},
    SavedSetting{name::kTxtFeedbackScoreY, name::kTxtFeedbackScoreY, SaveRule::Always},
    SavedSetting{name::kTxtFeedbackScoreSize, name::kTxtFeedbackScoreSize, SaveRule::Always},
};

// For example, a program folder /opt/omr gives /opt/omr/samples/<fileName>.
std::string sampleFile(const std::filesystem::path& programFolder, std::string_view fileName) {
  return (programFolder / kSampleFolder / fileName).string();
}

// "1" or "0" from a whole number; nothing when the text is not one.
std::optional<std::string> checkState(std::string_view cleaned) {
  // The text must be a whole number with nothing around it; "1.0" or "on" fails.
  const std::optional<long> number = parseStoredWholeNumber(cleaned);
  if (!number) return std::nullopt;
  // "-3" gives "1", while "0" or "+0" gives "0".
  return std::string(*number != 0 ? "1" : "0");
}

// The setting's text for what start-up read.
std::string loadedText(const StoredSetting& entry, const std::optional<std::string>& stored) {
  // A missing value reads as empty.
  const std::string text = stored.value_or("");
  if (entry.kind == StoredKind::AsRead) return text;
  const std::string cleaned = compactText(text);
  // A value that is blank after compacting takes the default, so LayoutFile and Text entries whose
  // default is empty stay empty.
  if (cleaned.empty()) return std::string(entry.loadDefault);
  if (entry.kind == StoredKind::CheckBox) {
    // A check box holding "yes" falls back to its default, while "5" becomes "1".
    return checkState(cleaned).value_or(std::string(entry.loadDefault));
  }
  // Text kinds keep the stored text as it was read, not the compacted form.
  return text;
}

std::optional<SettingChange> changeFor(const SavedSetting& entry, const Settings& settings) {
  const std::string& text = settings.text(entry.settingName);
  switch (entry.rule) {
    case SaveRule::DeleteWhenEmpty:
      // A change with no value tells apply to delete the stored value.
      if (text.empty()) return SettingChange{entry.writtenName, std::nullopt};
      return SettingChange{entry.writtenName, text};
    case SaveRule::CheckState:
      // Judged by isChecked, so text "2" is saved as "1".
      return SettingChange{entry.writtenName, settings.isChecked(entry.settingName) ? "1" : "0"};
    case SaveRule::SkipWhenEmpty:
      // No change at all, so the stored value survives an emptied box.
      if (text.empty()) return std::nullopt;
      return SettingChange{entry.writtenName, text};
    case SaveRule::Always:
      return SettingChange{entry.writtenName, text};
  }
  // Reached only for a value outside the four rules.
  return std::nullopt;
}

Status apply(const SettingChange& change, platform::RegistryStore& store) {
  // A change without a value deletes.
  if (!change.value) return deleteSetting(store, kSettingsKey, change.name);
  return writeSetting(store, kSettingsKey, change.name, *change.value);
}

}  // namespace

std::span<const StoredSetting> startUpSettings() { return kStartUpSettings; }

std::string sampleLayoutFile(const std::filesystem::path& programFolder) {
  return sampleFile(programFolder, kSampleLayoutName);
}

std::string sampleScanFile(const std::filesystem::path& programFolder) {
  return sampleFile(programFolder, kSampleScanName);
}

Status loadSettings(Settings& settings, platform::RegistryStore& store,
                    const std::filesystem::path& programFolder) {
  // The placeholder is written first, and its status is what this function returns. Read problems
  // only lead to defaults and are not reported.
  Status dummy = writeSetting(store, kSettingsKey, name::kDummy, kDummyText);
  for (const StoredSetting& entry : kStartUpSettings) {
    const std::string text = loadedText(entry, readSetting(store, kSettingsKey, entry.name));
    // The blank check runs on the compacted text, so a layout path made only of blanks counts as
    // missing. kTxtSource is set only here.
    if (entry.kind == StoredKind::LayoutFile && compactText(text).empty()) {
      settings.setText(entry.name, sampleLayoutFile(programFolder));
      settings.setText(name::kTxtSource, sampleScanFile(programFolder));
    } else {
      settings.setText(entry.name, text);
    }
  }
  return dummy;
}

std::vector<SettingChange> shutDownChanges(const Settings& settings) {
  std::vector<SettingChange> changes;
  // The placeholder always leads the list, so it is written before any real value.
  changes.push_back({name::kDummy, std::string(kDummyText)});
  for (const SavedSetting& entry : kShutDownSettings) {
    if (std::optional<SettingChange> change = changeFor(entry, settings)) {
      changes.push_back(std::move(*change));
    }
  }
  return changes;
}

Status saveSettings(const Settings& settings, platform::RegistryStore& store) {
  Status first = platform::success();
  for (const SettingChange& change : shutDownChanges(settings)) {
    Status status = apply(change, store);
    // Every change is applied even after one fails, and the first failure is returned.
    if (first && !status) first = std::move(status);
  }
  return first;
}

}  // namespace omr::reader
