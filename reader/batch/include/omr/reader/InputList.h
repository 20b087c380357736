#pragma once
// The image list of the main window as the batch run reads it, and the checks before a run.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omr::reader {

// Entries of the image list: only carriage returns separate entries; blank entries and the
// blanks and line breaks before an entry are dropped; each entry is trimmed, unless a file
// exists under its untrimmed name (checkFileNames then refuses that name). onNewEntry is
// called with the 1-based index of every entry opened after a carriage return (the run shows
// progress there).
std::vector<std::string> splitImageList(std::string_view text,
                                        const std::function<void(int)>& onNewEntry = {});

// The first input problem in the run's order, as its exact message; nothing when all is well.
// imageListText / layoutFile / backLayoutFile are the main window's fields as typed.
struct InputCheck {
  std::string message;
};
std::optional<InputCheck> checkRunInputs(std::string_view imageListText, std::string_view layoutFile);
std::optional<InputCheck> checkInputFiles(const std::vector<std::string>& files);
std::optional<InputCheck> checkTwoSidedCount(bool twoSided, std::size_t fileCount);
// The back layout of a two-sided run must exist like the front one.
std::optional<InputCheck> checkBackLayoutFile(bool twoSided, std::string_view backLayoutFile);

// Result files hold a sheet's image name in an unquoted field, and the image list loses blanks
// at the ends of a name: names with a comma or a line break, or with a blank at either end,
// are refused all in one message (kUnsafeFileNamesMessage, then one name a line).
inline constexpr std::string_view kUnsafeFileNamesMessage =
    "次の入力ファイルは、ファイル名にカンマ・改行・前後の空白が含まれているため処理できません。"
    "ファイル名を変更してから入力してください：";
std::optional<InputCheck> checkFileNames(const std::vector<std::string>& files);

std::string trimmed(std::string_view text);

}  // namespace omr::reader
