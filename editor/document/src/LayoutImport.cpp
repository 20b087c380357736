// Reading a layout file back into the document: the keys the editor writes, enumerated the
// way the recognition engine enumerates them, so that the editor shows what the engine reads.

#include <algorithm>
#include <climits>

#include "omr/editor/LayoutDocument.h"
#include "omr/layout/NumberedEntries.h"
#include "omr/layout/QuestionList.h"
#include "omr/layout/ReadLimits.h"
#include "omr/platform/Profile.h"

namespace omr::editor {
namespace {

using platform::ProfileText;

// The section reads see as much of a layout as the engine does.
using omr::layout::kSectionBufferSize;

std::vector<std::string> readSection(const ProfileText& profile, std::string_view section) {
  return profile.readSection(section, kSectionBufferSize);
}

// The question after `question`; a number at the int limit has none, so it stays there.
int nextQuestion(int question) {
  return question == INT_MAX ? INT_MAX : std::max(0, question + 1);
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
  for (const layout::MarkEntry& e :
       layout::readMarkEntries(readSection(p, "MARK"), kMaxMarkRecords)) {
    m_records.push_back(MarkRecord{e.x, e.y, e.question, e.choice, e.kind});
  }
  m_markCount = static_cast<int>(m_records.size());
  m_questionCount = m_records.empty() ? 0 : nextQuestion(m_records.back().question);

  m_imageAreas.clear();
  for (const auto& v : layout::readImageAreaEntries(readSection(p, "IMAGEAREA"), kMaxImageAreas)) {
    ImageArea area;
    for (std::size_t i = 0; i < 4; ++i) area.corners[i] = Point{v[2 * i], v[2 * i + 1]};
    m_imageAreas.push_back(area);
  }

  std::fill(m_multiAnswer.begin(), m_multiAnswer.end(), 0);
  for (const int q :
       layout::parseQuestionList(p.readString("MULTI", "QUESTIONS", "", kSectionBufferSize))) {
    if (q >= 0 && q < kMaxQuestions) m_multiAnswer[static_cast<std::size_t>(q)] = 1;
  }
  m_modified = true;
  return platform::success();
}

}  // namespace omr::editor
