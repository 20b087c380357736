// Reading a layout file back into the document: the keys the editor writes, enumerated the
// way the recognition engine enumerates them, so that the editor shows what the engine reads.

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <string_view>

#include "NumberList.h"
#include "omr/editor/LayoutDocument.h"
#include "omr/layout/ReadLimits.h"
#include "omr/platform/Profile.h"

namespace omr::editor {
namespace {

using platform::ProfileText;

// The section reads see as much of a layout as the engine does.
using omr::layout::kSectionBufferSize;

// For every n, the text after the first "<prefix><n>=" among the section's entries (entries in
// file order, occurrences left to right). A decimal n has no leading zeros.
std::map<int, std::string_view> indexNumberedEntries(const std::vector<std::string>& entries,
                                                     std::string_view prefix) {
  std::map<int, std::string_view> found;
  for (const std::string_view text : entries) {
    for (std::size_t at = text.find(prefix); at != std::string_view::npos;
         at = text.find(prefix, at + 1)) {
      const std::size_t digits = at + prefix.size();
      std::size_t end = digits;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      if (end == digits || end >= text.size() || text[end] != '=') continue;
      if (end - digits > 1 && text[digits] == '0') continue;
      int n = 0;
      const auto [ptr, error] = std::from_chars(text.data() + digits, text.data() + end, n);
      if (error != std::errc() || ptr != text.data() + end) continue;
      found.try_emplace(n, text.substr(end + 1));
    }
  }
  return found;
}

// Entries 0, 1, 2, ... up to the first gap (at most `limit`), each parsed as `count` numbers.
// Fields that do not parse keep the previous entry's values, as the format's readers do.
template <int count>
std::vector<std::pair<std::array<int, count>, int>> readNumberedEntries(const ProfileText& profile,
                                                                        std::string_view section,
                                                                        int limit) {
  const auto entries = profile.readSection(section, kSectionBufferSize);
  const auto index = indexNumberedEntries(entries, section);
  std::vector<std::pair<std::array<int, count>, int>> parsed;
  std::array<int, count> values{};
  for (int n = 0; n < limit; ++n) {
    const auto it = index.find(n);
    if (it == index.end()) break;
    const int read = detail::scanIntList(it->second, values.data(), count);
    parsed.emplace_back(values, read);
  }
  return parsed;
}

// QUESTIONS is split like strtok does: empty pieces between commas are skipped.
std::vector<int> parseQuestionList(std::string_view text) {
  std::vector<int> questions;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view token = text.substr(0, comma);
    if (!token.empty()) questions.push_back(detail::parseLeadingInt(token));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return questions;
}

}  // namespace

platform::Status LayoutDocument::importLayout(const std::filesystem::path& path) {
  if (!hasImage()) return platform::Error{std::string(kImageRequiredText)};
  return importProfile(ProfileText::load(path));
}

platform::Status LayoutDocument::importLayoutBytes(std::string cp932Text) {
  if (!hasImage()) return platform::Error{std::string(kImageRequiredText)};
  return importProfile(ProfileText::fromBytes(std::move(cp932Text)));
}

platform::Status LayoutDocument::importProfile(const ProfileText& p) {
  m_markRadius = p.readInt("ZEROMARK", "ZEROMARK_RADIUS", kDefaultMarkRadius);
  static constexpr const char* kMarkKeys[3][2] = {{"ZEROMARK1_X", "ZEROMARK1_Y"},
                                                  {"ZEROMARK2_X", "ZEROMARK2_Y"},
                                                  {"ZEROMARK3_X", "ZEROMARK3_Y"}};
  static constexpr Point kMarkDefaults[3] = {{272, 3257}, {2334, 3245}, {-1, -1}};
  for (std::size_t i = 0; i < 3; ++i) {
    m_registrationMarks[i] = Point{p.readInt("ZEROMARK", kMarkKeys[i][0], kMarkDefaults[i].x),
                                   p.readInt("ZEROMARK", kMarkKeys[i][1], kMarkDefaults[i].y)};
  }
  m_ovalWidth = p.readInt("MARK", "OVALMARK_WIDTH", kDefaultOvalWidth);
  m_ovalHeight = p.readInt("MARK", "OVALMARK_HEIGHT", kDefaultOvalHeight);
  m_dpiX = p.readInt("SYSTEM", "DPI_X", -1);
  m_dpiY = p.readInt("SYSTEM", "DPI_Y", -1);
  m_scorePosition =
      Point{p.readInt("FEEDBACK", "SCORE_X", -1), p.readInt("FEEDBACK", "SCORE_Y", -1)};

  m_records.clear();
  for (const auto& [v, read] : readNumberedEntries<5>(p, "MARK", kMaxMarkRecords)) {
    m_records.push_back(MarkRecord{v[2], v[3], v[0], v[1], read == 5 ? v[4] : 0});
  }
  m_markCount = static_cast<int>(m_records.size());
  m_questionCount = m_records.empty() ? 0 : std::max(0, m_records.back().question + 1);

  m_imageAreas.clear();
  for (const auto& [v, read] : readNumberedEntries<8>(p, "IMAGEAREA", kMaxImageAreas)) {
    ImageArea area;
    for (std::size_t i = 0; i < 4; ++i) area.corners[i] = Point{v[2 * i], v[2 * i + 1]};
    m_imageAreas.push_back(area);
  }

  std::fill(m_multiAnswer.begin(), m_multiAnswer.end(), 0);
  for (const int q :
       parseQuestionList(p.readString("MULTI", "QUESTIONS", "", kSectionBufferSize))) {
    if (q >= 0 && q < kMaxQuestions) m_multiAnswer[static_cast<std::size_t>(q)] = 1;
  }
  m_modified = true;
  return platform::success();
}

}  // namespace omr::editor
