#pragma once
// The image list of the main window as the batch run reads it, and the checks before a run.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omr::reader {

// Entries of the image list: only carriage returns separate entries; blank entries and the
// blanks and line breaks before an entry are dropped; each entry is trimmed. onNewEntry is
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

std::string trimmed(std::string_view text);

}  // namespace omr::reader
