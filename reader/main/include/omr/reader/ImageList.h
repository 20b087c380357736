#pragma once
// Filling the main window's image list (the setting txtSource, one full path per line) and its
// layout-file boxes: appending entries, the order fix of multiple selections, and drops.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/Settings.h"

namespace omr::reader {

// Appends each entry followed by CR LF at the end of the list. A list whose last line is not
// ended gets a CR LF first, so that the new entry never runs into the last one.
void appendToImageList(Settings& settings, const std::vector<std::string>& entries);

// btnClear.
void clearImageList(Settings& settings);

// A file dialog and a drop hand over several names with the one the user acted on first; when
// the first name sorts before the last (byte by byte), it moves to the end. Otherwise, and for
// one name, the order stays.
std::vector<std::string> fixSelectionOrder(std::vector<std::string> names);

// What was dropped: text, or a list of files and folders.
struct DropData {
  std::optional<std::string> text;
  std::vector<std::string> files;
};

// Text is appended as one entry. Files: after the order fix each item that is not a folder is
// appended; a folder gives every file directly inside it (no sub-folders, no extension filter),
// by name. Folders themselves never enter the list.
void dropOnImageList(Settings& settings, const DropData& drop);

// The text, or the first dropped file, replaces the box's text (setting kIniFile or kIniFile2).
void dropOnLayoutBox(Settings& settings, std::string_view boxSetting, const DropData& drop);

}  // namespace omr::reader
