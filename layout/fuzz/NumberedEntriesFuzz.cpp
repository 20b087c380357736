// Any bytes as the entries of a layout section (one entry a line) and as a QUESTIONS value:
// reading must neither crash nor overflow, and the enumeration must agree with the format's
// plain definition, a search of the section for each "<prefix><n>=" in turn.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "omr/layout/CNumbers.h"
#include "omr/layout/NumberedEntries.h"
#include "omr/layout/QuestionList.h"

namespace {

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The first entry holding `needle`, and where the text after it starts.
const std::string* findEntry(const std::vector<std::string>& section, const std::string& needle,
                             std::size_t& valueAt) {
  for (const std::string& entry : section) {
    const std::size_t at = entry.find(needle);
    if (at == std::string::npos) continue;
    valueAt = at + needle.size();
    return &entry;
  }
  return nullptr;
}

// The definition, entry by entry: values are carried from one entry to the next.
template <std::size_t count>
std::vector<std::array<int, count>> enumerate(const std::vector<std::string>& section,
                                             const std::string& prefix, std::vector<int>& reads) {
  std::vector<std::array<int, count>> entries;
  std::array<int, count> values{};
  for (int n = 0;; ++n) {
    std::size_t valueAt = 0;
    const std::string* entry = findEntry(section, prefix + std::to_string(n) + "=", valueAt);
    if (entry == nullptr) break;
    reads.push_back(omr::layout::scanIntList(std::string_view(*entry).substr(valueAt),
                                             values.data(), static_cast<int>(count)));
    entries.push_back(values);
  }
  return entries;
}

void checkMarks(const std::vector<std::string>& section) {
  std::vector<int> reads;
  const auto expected = enumerate<5>(section, "MARK", reads);
  const auto marks = omr::layout::readMarkEntries(section);
  if (marks.size() != expected.size()) std::abort();
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const auto& v = expected[i];
    const omr::layout::MarkEntry want{v[0], v[1], v[2], v[3], reads[i] == 5 ? v[4] : 0};
    if (!(marks[i] == want)) std::abort();
  }
  const std::size_t limit = marks.size() / 2;
  if (omr::layout::readMarkEntries(section, limit).size() != limit) std::abort();
}

void checkImageAreas(const std::vector<std::string>& section) {
  std::vector<int> reads;
  if (omr::layout::readImageAreaEntries(section) != enumerate<8>(section, "IMAGEAREA", reads)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> section = splitLines(text);
  checkMarks(section);
  checkImageAreas(section);
  const std::string& list = section.front();
  const auto pieces = static_cast<std::size_t>(std::count(list.begin(), list.end(), ',')) + 1;
  if (omr::layout::parseQuestionList(list).size() > pieces) std::abort();
  return 0;
}
