/*
 * Builds a Layout from profile text section by section, each reader keeping a field's current
 * Layout default where its key is missing. [ZEROMARK], the [MARK] scalars, [IMAGEAREA] and [MULTI]
 * are always read; the oval table and [SYSTEM] are read only when the [MARK] section has lines.
 * loadLayout and parseLayout differ only in where the profile text comes from.
 */
#include "Layout.h"

#include <string_view>

#include "omr/layout/CNumbers.h"
#include "omr/layout/NumberedEntries.h"
#include "omr/layout/QuestionList.h"
#include "omr/platform/Profile.h"

namespace omr::engine {
namespace {

using layout::cAtof;
using layout::MarkEntry;
using layout::parseQuestionList;
using layout::readImageAreaEntries;
using layout::readMarkEntries;
using platform::ProfileText;

// Reals go through text: the default is given as text, and the string read is converted by cAtof,
// so a missing key yields the default's number.
double readReal(const ProfileText& profile, std::string_view section, std::string_view key,
                std::string_view defaultText) {
  return cAtof(profile.readString(section, key, defaultText, kSectionBufferSize));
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
  // Halved by integer division: OVALMARK_WIDTH 37 gives 18, the same as the default 36.
  layout.ovalHalfWidth = p.readInt("MARK", "OVALMARK_WIDTH", 36) / 2;
  layout.ovalHalfHeight = p.readInt("MARK", "OVALMARK_HEIGHT", 66) / 2;
  layout.ovalColorMin = p.readInt("MARK", "OVALMARK_COLOR_MIN", layout.ovalColorMin);
  layout.ovalColorMax = p.readInt("MARK", "OVALMARK_COLOR_MAX", layout.ovalColorMax);
  layout.nomarkMin = readReal(p, "MARK", "OVALMARK_NOMARK_MIN", "2.0");
  layout.nomarkMinDots = p.readInt("MARK", "OVALMARK_NOMARK_MIN_DOTS", layout.nomarkMinDots);
  layout.multiMarkedMultiply = readReal(p, "MARK", "MULTI_MARKED_MULTIPLY", "2.0");
}

void readImageAreas(const ProfileText& p, Layout& layout) {
  for (const auto& v : readImageAreaEntries(p.readSection("IMAGEAREA", kSectionBufferSize))) {
    ImageArea area;
    // Each entry's values are taken as four x, y pairs: corner 0 from values 0 and 1, through
    // corner 3 from values 6 and 7.
    for (std::size_t i = 0; i < 4; ++i) area.corners[i] = Point{v[2 * i], v[2 * i + 1]};
    layout.imageAreas.push_back(area);
  }
}

void readMultiQuestions(const ProfileText& p, Layout& layout) {
  layout.multiQuestionsText = p.readString("MULTI", "QUESTIONS", "", kSectionBufferSize);
  layout.multiQuestions = parseQuestionList(layout.multiQuestionsText);
}

void readOvals(const std::vector<std::string>& markSection, Layout& layout) {
  // Out-of-range questions or choices are ignored (see kMaxQuestions).
  const auto entries = readMarkEntries(markSection);
  const auto usable = [](const MarkEntry& e) {
    return e.question >= 0 && e.question < kMaxQuestions && e.choice >= 0 && e.choice < kMaxChoices;
  };
  for (const MarkEntry& e : entries) {
    if (!usable(e)) continue;
    layout.questionCount = std::max(layout.questionCount, e.question + 1);
    layout.choiceCount = std::max(layout.choiceCount, e.choice + 1);
  }
  layout.ovals.assign(static_cast<std::size_t>(layout.questionCount) *
                          static_cast<std::size_t>(layout.choiceCount),
                      Point{});
  layout.kinds.assign(static_cast<std::size_t>(layout.questionCount), 0);
  for (const MarkEntry& e : entries) {
    if (!usable(e)) continue;
    const auto cell = static_cast<std::size_t>(e.question) *
                          static_cast<std::size_t>(layout.choiceCount) +
                      static_cast<std::size_t>(e.choice);
    // A repeated question and choice keeps the later entry's position, and a question's kind is
    // that of its last usable entry.
    layout.ovals[cell] = Point{e.x, e.y};
    layout.kinds[static_cast<std::size_t>(e.question)] = e.kind;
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
  // Without mark entries the layout has no questions and [SYSTEM] is skipped, so systemRead stays
  // false and DEBUG, DPI_X and DPI_Y keep their defaults.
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
    // Counting stops at the first choice with a negative coordinate: with choices 0, 1 and 3
    // placed but not 2, the count is 2.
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
