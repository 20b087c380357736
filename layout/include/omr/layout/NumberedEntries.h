#pragma once
// The numbered entries of a layout file (MARK0=..., MARK1=..., IMAGEAREA0=..., ...) enumerated
// the way the recognition engine enumerates them. Every program that reads these entries reads
// them through here, so that the layout editor shows what the engine will read.

#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace omr::layout {

// A MARK<n> entry: question and choice (0-based), the oval's centre and the question's kind.
struct MarkEntry {
  int question = 0;
  int choice = 0;
  int x = 0;
  int y = 0;
  int kind = 0;  // 0 when the entry gives only four numbers
  friend bool operator==(const MarkEntry&, const MarkEntry&) = default;
};

// An IMAGEAREA<n> entry: x1, y1, x2, y2, x3, y3, x4, y4, the corners top-left, top-right,
// bottom-right, bottom-left.
using ImageAreaEntry = std::array<int, 8>;

inline constexpr std::size_t kNoEntryLimit = std::numeric_limits<std::size_t>::max();

// `section` holds a section's entries as the profile reader returns them ("key=value", file
// order). Entry n is the first entry whose text contains "MARK<n>=" (n in decimal without
// leading zeros, anywhere in the entry); entries are taken for n = 0, 1, 2, ... up to the first
// missing n, and at most `limit` of them. Numbers that do not parse keep the values of the
// previous entry.
std::vector<MarkEntry> readMarkEntries(const std::vector<std::string>& section,
                                       std::size_t limit = kNoEntryLimit);

// The same enumeration for "IMAGEAREA<n>=".
std::vector<ImageAreaEntry> readImageAreaEntries(const std::vector<std::string>& section,
                                                 std::size_t limit = kNoEntryLimit);

}  // namespace omr::layout
