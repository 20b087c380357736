/*
 * Edits the image list, a multi-line setting in which every entry ends in CR LF. Chosen files are
 * appended, a dropped folder adds the files directly inside it, and a drop on a layout box sets
 * that box to a single name.
 */
#include "omr/reader/ImageList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "FolderListing.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

void appendToImageList(Settings& settings, const std::vector<std::string>& entries) {
  if (entries.empty()) return;
  std::string text = settings.text(setting::kTxtSource);
  // A typed list without a final line break gets one first, so "a.jpg" plus {"b.jpg"} becomes
  // "a.jpg\r\nb.jpg\r\n" and the two names are not joined.
  if (!text.empty() && !text.ends_with(kLineEnd)) text += kLineEnd;
  for (const std::string& entry : entries) {
    text += entry;
    text += kLineEnd;
  }
  settings.setText(setting::kTxtSource, std::move(text));
}

void clearImageList(Settings& settings) { settings.setText(setting::kTxtSource, ""); }

std::vector<std::string> inNameOrder(std::vector<std::string> names) {
  // Plain byte order, so "B.jpg" sorts before "a.jpg".
  std::sort(names.begin(), names.end());
  return names;
}

void dropOnImageList(Settings& settings, const DropData& drop) {
  // Dropped text takes precedence over dropped files and is added unchanged as one entry.
  if (drop.text) {
    appendToImageList(settings, {*drop.text});
    return;
  }
  std::vector<std::string> entries;
  for (const std::string& item : drop.files) {
    std::error_code error;
    if (!fs::is_directory(item, error)) {
      entries.push_back(item);
      continue;
    }
    for (const fs::path& file : filesDirectlyIn(item)) entries.push_back(file.string());
  }
  appendToImageList(settings, entries);
}

void dropOnLayoutBox(Settings& settings, std::string_view boxSetting, const DropData& drop) {
  if (drop.text) {
    settings.setText(boxSetting, *drop.text);
  } else if (!drop.files.empty()) {
    settings.setText(boxSetting, drop.files.front());
  }
}

}  // namespace omr::reader
