#include "omr/reader/InputList.h"

#include <filesystem>

#include "omr/reader/LayoutFileCheck.h"
#include "omr/reader/PathNames.h"

namespace omr::reader {
namespace {

// Trimming removes blanks only, as the classic Trim does: a line feed stays part of an entry.
bool isTrimmedBlank(char c) { return c == ' '; }

// A blank at the end of an entry is a slip of typing, unless a file of that very name exists:
// then the entry keeps it, so that the input check names that file instead of another being read.
std::string closedEntry(const std::string& entry) {
  std::string closed = trimmed(entry);
  std::error_code error;
  if (closed != entry && std::filesystem::exists(entry, error)) return entry;
  return closed;
}

// Characters that a result file cannot hold inside a field (its fields and records are not
// quoted), and blanks that a list of names would lose at either end of a name.
bool isUnsafeFileName(std::string_view name) {
  constexpr std::string_view kSeparators = ",\r\n";
  constexpr std::string_view kWideBlank = "\u3000";
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  if (name.find_first_of(kSeparators) != std::string_view::npos) return true;
  if (name.empty()) return false;
  return isBlank(name.front()) || isBlank(name.back()) || name.starts_with(kWideBlank) || name.ends_with(kWideBlank);
}

// A line break inside a name is shown as a mark, so that every listed name stays on its line.
std::string shownName(std::string_view name) {
  std::string shown;
  for (const char c : name) {
    if (c == '\r' || c == '\n') {
      shown += "[改行]";
    } else {
      shown += c;
    }
  }
  return shown;
}

// A layout file must be named, exist, and hold a layout the engine reads as it is written.
std::optional<InputCheck> checkLayout(std::string_view layoutFile) {
  auto problem = layoutFileProblem(layoutFile);
  if (!problem) problem = layoutContentProblem(std::string(layoutFile));
  if (!problem) return std::nullopt;
  return InputCheck{std::move(*problem)};
}

}  // namespace

std::string trimmed(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && isTrimmedBlank(text[first])) ++first;
  while (last > first && isTrimmedBlank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::vector<std::string> splitImageList(std::string_view text, const std::function<void(int)>& onNewEntry) {
  std::vector<std::string> entries(1);
  for (const char c : text) {
    std::string& entry = entries.back();
    if (entry.empty() && (c == '\n' || c == '\r' || c == ' ')) continue;
    if (c == '\r') {
      entry = closedEntry(entry);
      entries.emplace_back();
      if (onNewEntry) onNewEntry(static_cast<int>(entries.size()));
    } else {
      entry += c;
    }
  }
  // The last entry has no carriage return to close it; it is trimmed all the same.
  entries.back() = closedEntry(entries.back());
  if (entries.back().empty()) entries.pop_back();
  return entries;
}

std::optional<InputCheck> checkRunInputs(std::string_view imageListText, std::string_view layoutFile) {
  if (trimmed(imageListText).empty()) return InputCheck{"スキャン画像ファイルを指定してください"};
  return checkLayout(layoutFile);
}

std::optional<InputCheck> checkInputFiles(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return InputCheck{"フォルダ名は指定できません：" + file};
    if (!std::filesystem::exists(file, error)) return InputCheck{"入力ファイルが存在しません：" + file};
  }
  return std::nullopt;
}

std::optional<InputCheck> checkFileNames(const std::vector<std::string>& files) {
  std::string listed;
  for (const std::string& file : files) {
    if (isUnsafeFileName(std::filesystem::path(file).filename().string())) listed += "\r\n" + shownName(file);
  }
  if (listed.empty()) return std::nullopt;
  return InputCheck{std::string(kUnsafeFileNamesMessage) + listed};
}

std::optional<InputCheck> checkTwoSidedCount(bool twoSided, std::size_t fileCount) {
  if (twoSided && fileCount % 2 != 0) {
    return InputCheck{"裏表マークシートを処理する場合、入力ファイルの数が偶数である必要があります。"};
  }
  return std::nullopt;
}

std::optional<InputCheck> checkBackLayoutFile(bool twoSided, std::string_view backLayoutFile) {
  if (!twoSided) return std::nullopt;
  return checkLayout(backLayoutFile);
}

}  // namespace omr::reader
