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

// Several files chosen in a file dialog, in name order (byte by byte): the dialog returns them in
// the order they were clicked, and a class is listed as its files are named. (Drops keep the
// order the file manager gives: the order the files were shown in.)
std::vector<std::string> inNameOrder(std::vector<std::string> names);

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
