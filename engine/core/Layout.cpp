#include "Layout.h"

#include <charconv>
#include <map>
#include <string_view>

#include "CNumbers.h"
#include "omr/platform/Profile.h"

namespace omr::engine {
namespace {

using platform::ProfileText;

double readReal(const ProfileText& profile, std::string_view section, std::string_view key,
                std::string_view defaultText) {
  return cAtof(profile.readString(section, key, defaultText, kSectionBufferSize));
}

// For every n, the text after the first occurrence of "<prefix><n>=" among the section's entries
// (entries in file order, occurrences left to right). One pass over the section instead of a
// search per number keeps large sections linear.
std::map<int, std::string_view> indexNumberedEntries(const std::vector<std::string>& entries,
                                                     std::string_view prefix) {
  std::map<int, std::string_view> found;
  for (const std::string& entry : entries) {
    const std::string_view text = entry;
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

// The entries numbered 0, 1, 2, ... up to the first gap, parsed as `count` comma-separated
// numbers. Fields that do not parse keep the value of the previous entry, as the format's
// reference reader does with its reused variables.
template <int count>
std::vector<std::pair<std::array<int, count>, int>> readNumberedEntries(
    const std::vector<std::string>& entries, std::string_view prefix) {
  const auto index = indexNumberedEntries(entries, prefix);
  std::vector<std::pair<std::array<int, count>, int>> parsed;
  std::array<int, count> values{};
  for (int n = 0;; ++n) {
    const auto it = index.find(n);
    if (it == index.end()) break;
    const int read = scanIntList(it->second, values.data(), count);
    parsed.emplace_back(values, read);
  }
  return parsed;
}

void readZeroMarks(const ProfileText& p, Layout& layout) {
  layout.zeroMarkRadius = p.readInt("ZEROMARK", "ZEROMARK_RADIUS", layout.zeroMarkRadius);
  static constexpr const char* kKeys[3][2] = {{"ZEROMARK1_X", "ZEROMARK1_Y"},
                                               {"ZEROMARK2_X", "ZEROMARK2_Y"},
                                               {"ZEROMARK3_X", "ZEROMARK3_Y"}};
  for (int i = 0; i < 3; ++i) {
    Point& mark = layout.zeroMarks[static_cast<std::size_t>(i)];
    mark.x = p.readInt("ZEROMARK", kKeys[i][0], mark.x);
    mark.y = p.readInt("ZEROMARK", kKeys[i][1], mark.y);
  }
  layout.zeroMarkColorMin = p.readInt("ZEROMARK", "ZEROMARK_COLOR_MIN", layout.zeroMarkColorMin);
  layout.zeroMarkRate = readReal(p, "ZEROMARK", "ZEROMARK_RATE", "0.5");
}

void readMarkScalars(const ProfileText& p, Layout& layout) {
  layout.ovalHalfWidth = p.readInt("MARK", "OVALMARK_WIDTH", 36) / 2;
  layout.ovalHalfHeight = p.readInt("MARK", "OVALMARK_HEIGHT", 66) / 2;
  layout.ovalColorMin = p.readInt("MARK", "OVALMARK_COLOR_MIN", layout.ovalColorMin);
  layout.ovalColorMax = p.readInt("MARK", "OVALMARK_COLOR_MAX", layout.ovalColorMax);
  layout.nomarkMin = readReal(p, "MARK", "OVALMARK_NOMARK_MIN", "2.0");
  layout.nomarkMinDots = p.readInt("MARK", "OVALMARK_NOMARK_MIN_DOTS", layout.nomarkMinDots);
  layout.multiMarkedMultiply = readReal(p, "MARK", "MULTI_MARKED_MULTIPLY", "2.0");
}

void readImageAreas(const ProfileText& p, Layout& layout) {
  const auto entries = p.readSection("IMAGEAREA", kSectionBufferSize);
  for (const auto& [v, read] : readNumberedEntries<8>(entries, "IMAGEAREA")) {
    ImageArea area;
    for (std::size_t i = 0; i < 4; ++i) area.corners[i] = Point{v[2 * i], v[2 * i + 1]};
    layout.imageAreas.push_back(area);
  }
}

// QUESTIONS is split like strtok does: empty pieces between commas are skipped.
void readMultiQuestions(const ProfileText& p, Layout& layout) {
  layout.multiQuestionsText = p.readString("MULTI", "QUESTIONS", "", kSectionBufferSize);
  std::string_view rest = layout.multiQuestionsText;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view token = rest.substr(0, comma);
    if (!token.empty()) layout.multiQuestions.push_back(cAtoi(token));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
}

void readOvals(const std::vector<std::string>& markSection, Layout& layout) {
  // Entries: q, c, x, y, kind. Out-of-range questions or choices are ignored (see kMaxQuestions).
  const auto entries = readNumberedEntries<5>(markSection, "MARK");
  const auto usable = [](const std::array<int, 5>& v) {
    return v[0] >= 0 && v[0] < kMaxQuestions && v[1] >= 0 && v[1] < kMaxChoices;
  };
  for (const auto& [v, read] : entries) {
    if (!usable(v)) continue;
    layout.questionCount = std::max(layout.questionCount, v[0] + 1);
    layout.choiceCount = std::max(layout.choiceCount, v[1] + 1);
  }
  layout.ovals.assign(static_cast<std::size_t>(layout.questionCount) *
                          static_cast<std::size_t>(layout.choiceCount),
                      Point{});
  layout.kinds.assign(static_cast<std::size_t>(layout.questionCount), 0);
  for (const auto& [v, read] : entries) {
    if (!usable(v)) continue;
    const auto cell = static_cast<std::size_t>(v[0]) * static_cast<std::size_t>(layout.choiceCount) +
                      static_cast<std::size_t>(v[1]);
    layout.ovals[cell] = Point{v[2], v[3]};
    layout.kinds[static_cast<std::size_t>(v[0])] = read == 5 ? v[4] : 0;
  }
}

void readSystem(const ProfileText& p, Layout& layout) {
  layout.systemRead = true;
  layout.debugFileName = p.readString("SYSTEM", "DEBUG", "");
  layout.dpiX = p.readInt("SYSTEM", "DPI_X", -1);
  layout.dpiY = p.readInt("SYSTEM", "DPI_Y", -1);
}

Layout readLayout(const ProfileText& profile) {
  Layout layout;
  readZeroMarks(profile, layout);
  readMarkScalars(profile, layout);
  readImageAreas(profile, layout);
  readMultiQuestions(profile, layout);
  const auto markSection = profile.readSection("MARK", kSectionBufferSize);
  if (markSection.empty()) return layout;
  readOvals(markSection, layout);
  readSystem(profile, layout);
  return layout;
}

}  // namespace

int Layout::validChoiceCount(int question) const {
  if (question < 0 || question >= questionCount) return 0;
  int n = 0;
  while (n < choiceCount) {
    const Point p = oval(question, n);
    if (p.x < 0 || p.y < 0) break;
    ++n;
  }
  return n;
}

Layout loadLayout(const std::filesystem::path& file) {
  return readLayout(ProfileText::load(file));
}

Layout parseLayout(std::string cp932Text) {
  return readLayout(ProfileText::fromBytes(std::move(cp932Text)));
}

}  // namespace omr::engine
