#pragma once
// Names of the values of the live Settings object. Each is the name of the registry value that
// persists it (compared without regard to case), so a name here is also what the settings store
// reads and writes; the control that edits it is named in the comment where it differs.

#include <string_view>

namespace omr::reader::setting {

// Main window.
inline constexpr std::string_view kIniFile = "IniFile";    // txtIniFile: layout of the front
inline constexpr std::string_view kIniFile2 = "IniFile2";  // txtIniFile2: layout of the back
// txtSource: the image list, one path per line. Never stored; start-up may preselect a sample.
inline constexpr std::string_view kTxtSource = "txtSource";

// Settings panel: check boxes ("0" or "1").
inline constexpr std::string_view kChkTrans = "chkTrans";
// How shut-down spells the value of chkTrans; the store takes both spellings as one name.
inline constexpr std::string_view kChkTransWritten = "ChkTrans";
inline constexpr std::string_view kChkTen = "chkTen";
inline constexpr std::string_view kChkRotate = "chkRotate";
inline constexpr std::string_view kChkMultiMarked = "chkMultiMarked";
inline constexpr std::string_view kChkFeedbackValid = "chkFeedbackValid";
inline constexpr std::string_view kChkFeedbackMaruBatsu = "chkFeedbackMaruBatsu";
inline constexpr std::string_view kChkFeedbackScore = "chkFeedbackScore";
inline constexpr std::string_view kChkFeedbackAnswer = "chkFeedbackAnswer";
inline constexpr std::string_view kChkFeedbackRename = "chkFeedbackRename";

// Settings panel: text and combo boxes.
inline constexpr std::string_view kComboImageSize = "ComboImageSize";
inline constexpr std::string_view kComboSharpenRate = "ComboSharpenRate";
inline constexpr std::string_view kTxtMultiMarked = "txtMultiMarked";
inline constexpr std::string_view kTxtNoMarkedPer = "txtNoMarkedPer";  // txtNoMarked
inline constexpr std::string_view kComboRotateAngle = "ComboRotateAngle";
inline constexpr std::string_view kComboImageRotate = "ComboImageRotate";
inline constexpr std::string_view kZeroColor = "ZeroColor";  // txtZeroColor
inline constexpr std::string_view kTxtFeedbackResize = "txtFeedbackResize";
inline constexpr std::string_view kTxtFeedbackScoreX = "txtFeedbackScoreX";
inline constexpr std::string_view kTxtFeedbackScoreY = "txtFeedbackScoreY";
inline constexpr std::string_view kTxtFeedbackScoreSize = "txtFeedbackScoreSize";

// Written as a single space at start-up and shut-down so that the key always exists.
inline constexpr std::string_view kDummy = "_Dummy";

// Result panel: thresholds (txtNoMarkValue, txtMarkValue, txtMultiValue, txtMultiRange) and
// window position in twips.
inline constexpr std::string_view kNoMarkValue = "NoMarkValue";
inline constexpr std::string_view kMarkValue = "MarkValue";
inline constexpr std::string_view kMultiValue = "MultiValue";
inline constexpr std::string_view kMultiRange = "MultiRange";
inline constexpr std::string_view kFormTop = "FormTop";
inline constexpr std::string_view kFormHeight = "FormHeight";

}  // namespace omr::reader::setting
