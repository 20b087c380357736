#include "omr/layout/NumberedEntries.h"

#include <charconv>
#include <map>
#include <string_view>

#include "omr/layout/CNumbers.h"

namespace omr::layout {
namespace {

// For every n, the text after the first occurrence of "<prefix><n>=" among the section's
// entries (entries in file order, occurrences left to right). One pass over the section
// instead of a search per number keeps large sections linear.
std::map<int, std::string_view> indexNumberedEntries(const std::vector<std::string>& section,
                                                     std::string_view prefix) {
  std::map<int, std::string_view> found;
  for (const std::string_view text : section) {
    for (std::size_t at = text.find(prefix); at != std::string_view::npos;
         at = text.find(prefix, at + 1)) {
      const std::size_t digits = at + prefix.size();
      std::size_t end = digits;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      if (end == digits || end >= text.size() || text[end] != '=') continue;
      // A decimal n is written without leading zeros, so "MARK05=" is no entry number.
      if (end - digits > 1 && text[digits] == '0') continue;
      int n = 0;
      const auto [ptr, error] = std::from_chars(text.data() + digits, text.data() + end, n);
      if (error != std::errc() || ptr != text.data() + end) continue;
      found.try_emplace(n, text.substr(end + 1));
    }
  }
  return found;
}

// The values of the entries numbered 0, 1, 2, ... up to the first gap (at most `limit`), each
// read as `count` comma-separated numbers, with how many of them were read. Fields that do not
// parse keep the value of the previous entry, as the format's reference reader does with its
// reused variables.
template <std::size_t count>
std::vector<std::pair<std::array<int, count>, int>> readNumberedEntries(
    const std::vector<std::string>& section, std::string_view prefix, std::size_t limit) {
  const auto index = indexNumberedEntries(section, prefix);
  std::vector<std::pair<std::array<int, count>, int>> parsed;
  std::array<int, count> values{};
  for (int n = 0; parsed.size() < limit; ++n) {
    const auto it = index.find(n);
    if (it == index.end()) break;
    const int read = scanIntList(it->second, values.data(), static_cast<int>(count));
    parsed.emplace_back(values, read);
  }
  return parsed;
}

}  // namespace

std::vector<MarkEntry> readMarkEntries(const std::vector<std::string>& section,
                                       std::size_t limit) {
  std::vector<MarkEntry> marks;
  for (const auto& [v, read] : readNumberedEntries<5>(section, "MARK", limit)) {
    marks.push_back(MarkEntry{v[0], v[1], v[2], v[3], read == 5 ? v[4] : 0});
  }
  return marks;
}

std::vector<ImageAreaEntry> readImageAreaEntries(const std::vector<std::string>& section,
                                                 std::size_t limit) {
  std::vector<ImageAreaEntry> areas;
  for (const auto& entry : readNumberedEntries<8>(section, "IMAGEAREA", limit)) {
    areas.push_back(entry.first);
  }
  return areas;
}

}  // namespace omr::layout
