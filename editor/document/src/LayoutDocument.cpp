/*
 * Implements loading an image into the editor document and editing its layout. openImage decodes
 * the picture, derives oval and mark sizes from the scan density and clears the layout. The edit
 * methods keep one record vector in which the first m_markCount entries are live; any entries past
 * them are questions that undo removed, which redoQuestion brings back and any new addition
 * discards. Questions are numbered in order from m_questionCount, and their multi-answer flags
 * live in a fixed table indexed by question number. Every edit sets the modified flag, except the
 * kind and choice-count settings.
 */
#include "omr/editor/LayoutDocument.h"

#include <algorithm>
#include <cstdio>

#include "omr/imaging/Decode.h"
#include "omr/imaging/ScanDensity.h"

namespace omr::editor {
namespace {

// A JFIF density of 71 or less is an aspect ratio rather than a resolution.
constexpr int kLowestScalingDpi = 72;

// The defaults are the 300 dpi sizes, kept whenever no usable density is found.
struct SheetSizes {
  int ovalWidth = kDefaultOvalWidth;
  int ovalHeight = kDefaultOvalHeight;
  int markRadius = kDefaultMarkRadius;
};

// Integer arithmetic in exactly this order, so a layout made here matches one made by hand
// with the same numbers.
SheetSizes sizesForResolution(int dpiX, int dpiY) {
  // For example, 200 x 200 dpi gives width 7200/300 = 24, height 13200/300 = 44 and radius
  // 200*14/300 = 9, with the fraction dropped; each dpi is halved before the sum, so an odd value
  // loses its half.
  return {dpiX * kDefaultOvalWidth / kReferenceDpi, dpiY * kDefaultOvalHeight / kReferenceDpi,
          (dpiX / 2 + dpiY / 2) * kDefaultMarkRadius / kReferenceDpi};
}

UserMessage resolutionNote(int dpiX) {
  char text[128];
  std::snprintf(text, sizeof text, "入力画像のスキャン解像度は%ddpiです。", dpiX);
  return {text, std::string(kNoteCaption)};
}

}  // namespace

ImageArea imageAreaFromCorners(std::array<Point, 4> clicked) {
  std::stable_sort(clicked.begin(), clicked.end(),
                   [](const Point& a, const Point& b) { return a.y < b.y; });
  const auto byX = [](const Point& a, const Point& b) { return a.x < b.x; };
  std::stable_sort(clicked.begin(), clicked.begin() + 2, byX);
  std::stable_sort(clicked.begin() + 2, clicked.end(), byX);
  return ImageArea{{clicked[0], clicked[1], clicked[3], clicked[2]}};
}

LayoutDocument::LayoutDocument() : m_multiAnswer(kMaxQuestions, 0) {}

platform::Result<OpenImageReport> LayoutDocument::openImage(const std::filesystem::path& path) {
  auto decoded = imaging::decodeImageFile(path);
  // Failure returns before any member is touched, so the document stays exactly as it was.
  if (!decoded) return platform::Error{std::string(kImageLoadFailedText)};

  m_imagePath = path;
  m_picture = std::move(decoded).value();

  OpenImageReport report;
  SheetSizes sizes;
  // A PNG's pHYs or a TIFF's resolution counts like a JPEG's JFIF density.
  const imaging::JfifDensity density = imaging::readScanDensity(path);
  // The densities are stored even when they were not found or are too low, so dpiX and dpiY report
  // whatever readScanDensity returned.
  m_dpiX = density.x;
  m_dpiY = density.y;
  // Both axes must be 72 or more: 96 x 72 scales the sizes, while 96 x 1 keeps the defaults. Only
  // a dpiX below 300 adds the note.
  if (density.found && m_dpiX >= kLowestScalingDpi && m_dpiY >= kLowestScalingDpi) {
    sizes = sizesForResolution(m_dpiX, m_dpiY);
    if (m_dpiX < kReferenceDpi) report.resolutionNote = resolutionNote(m_dpiX);
  }
  // The sizes are set on every successful open, so values from the previous image never carry
  // over.
  m_ovalWidth = sizes.ovalWidth;
  m_ovalHeight = sizes.ovalHeight;
  m_markRadius = sizes.markRadius;

  clearLayout();
  // clearLayout does not touch the flag, so it is cleared here explicitly; image areas and the
  // score position survive the open.
  m_modified = false;
  return report;
}

void LayoutDocument::clearLayout() {
  // Clearing the vector also drops any redoable questions.
  m_records.clear();
  m_markCount = 0;
  m_questionCount = 0;
  m_registrationMarks.fill(Point{});
  std::fill(m_multiAnswer.begin(), m_multiAnswer.end(), 0);
}

void LayoutDocument::setRegistrationMark(int index, Point centre) {
  m_registrationMarks.at(static_cast<std::size_t>(index)) = centre;
  m_modified = true;
}

void LayoutDocument::setMarkRadius(int radius) {
  m_markRadius = radius;
  m_modified = true;
}

void LayoutDocument::setOvalSize(int width, int height) {
  m_ovalWidth = width;
  m_ovalHeight = height;
  m_modified = true;
}

void LayoutDocument::setResolution(int dpiX, int dpiY) {
  m_dpiX = dpiX;
  m_dpiY = dpiY;
  m_modified = true;
}

void LayoutDocument::setScorePosition(Point position) {
  m_scorePosition = position;
  m_modified = true;
}

// Neither setter marks the document modified, since they only shape questions added later; a
// choice count of 0 or less becomes 1.
void LayoutDocument::setCurrentKind(int kind) { m_currentKind = std::clamp(kind, 0, kMaxKind); }

void LayoutDocument::setChoicesPerQuestion(int choices) {
  m_choicesPerQuestion = std::max(1, choices);
}

// Cuts the vector back to the live records. It runs before each append, because a push_back would
// otherwise land behind the stale redo records, where m_markCount does not reach.
void LayoutDocument::discardRedo() { m_records.resize(static_cast<std::size_t>(m_markCount)); }

bool LayoutDocument::addOval(const MarkRecord& record) {
  if (m_markCount >= kMaxMarkRecords) return false;
  discardRedo();
  m_records.push_back(record);
  ++m_markCount;
  // The question count only grows: an oval for question 7 on a count of 3 makes it 8, leaving
  // questions 3..6 without ovals.
  m_questionCount = std::max(m_questionCount, record.question + 1);
  m_modified = true;
  return true;
}

void LayoutDocument::moveOval(int index, Point centre) {
  if (index < 0 || index >= m_markCount) return;
  MarkRecord& record = m_records[static_cast<std::size_t>(index)];
  record.x = centre.x;
  record.y = centre.y;
  m_modified = true;
}

bool LayoutDocument::removeOval(int index) {
  if (index < 0 || index >= m_markCount) return false;
  // The redoable records after the removed one shift down as well, and the question count stays
  // the same even when a question loses its last oval.
  m_records.erase(m_records.begin() + index);
  --m_markCount;
  m_modified = true;
  return true;
}

bool LayoutDocument::insertOval(int index, const MarkRecord& record) {
  // index may equal m_markCount, which appends. Unlike addOval, this keeps the redo records, and
  // they move one place back.
  if (index < 0 || index > m_markCount || m_markCount >= kMaxMarkRecords) return false;
  m_records.insert(m_records.begin() + index, record);
  ++m_markCount;
  m_questionCount = std::max(m_questionCount, record.question + 1);
  m_modified = true;
  return true;
}

void LayoutDocument::shiftOvals(int dx, int dy) {
  if (m_markCount == 0) return;
  for (int i = 0; i < m_markCount; ++i) {
    m_records[static_cast<std::size_t>(i)].x += dx;
    m_records[static_cast<std::size_t>(i)].y += dy;
  }
  m_modified = true;
}

int LayoutDocument::appendQuestion(const std::vector<Point>& centres, int kind) {
  const int count = static_cast<int>(centres.size());
  // The whole question is refused when any oval would not fit: 10098 live records plus 3 choices
  // makes 10101, over the limit of 10100.
  if (count == 0 || m_markCount + count > kMaxMarkRecords) return -1;
  discardRedo();
  const int question = m_questionCount;
  for (int choice = 0; choice < count; ++choice) {
    const Point c = centres[static_cast<std::size_t>(choice)];
    m_records.push_back(MarkRecord{c.x, c.y, question, choice, kind});
  }
  m_markCount += count;
  ++m_questionCount;
  // A question with a single oval can only be read as multi-answer.
  setMultiAnswer(question, count == 1);
  m_modified = true;
  return question;
}

std::vector<Point> spreadChoices(Point first, Point last, int count) {
  // A count of 1 skips the division by count - 1 below; a count of 0 or less yields an empty list,
  // which appendQuestion refuses.
  if (count == 1) return {first};
  std::vector<Point> centres;
  for (int i = 0; i < count; ++i) {
    // Multiplying before dividing spreads the rounding: from x 100 to x 399 with 4 choices gives
    // 100, 199, 299, 399.
    centres.push_back(Point{first.x + i * (last.x - first.x) / (count - 1),
                            first.y + i * (last.y - first.y) / (count - 1)});
  }
  return centres;
}

int LayoutDocument::addQuestion(Point first, Point last) {
  return appendQuestion(spreadChoices(first, last, m_choicesPerQuestion), m_currentKind);
}

int LayoutDocument::addQuestionWithPitch(Point first, Point pitch, int choices, int kind) {
  std::vector<Point> centres;
  for (int i = 0; i < choices; ++i) {
    centres.push_back(Point{first.x + i * pitch.x, first.y + i * pitch.y});
  }
  return appendQuestion(centres, std::clamp(kind, 0, kMaxKind));
}

// Cuts the live count at the first record numbered like the last live one and sets the question
// count to that number; the records stay in the vector for redoQuestion.
bool LayoutDocument::undoLastQuestion() {
  if (m_markCount == 0) return false;
  const int question = m_records[static_cast<std::size_t>(m_markCount - 1)].question;
  const auto first = std::find_if(m_records.begin(), m_records.begin() + m_markCount,
                                  [&](const MarkRecord& r) { return r.question == question; });
  m_markCount = static_cast<int>(first - m_records.begin());
  // The max keeps the count from going negative when addOval stored a negative question number.
  m_questionCount = std::max(0, question);
  m_modified = true;
  return true;
}

bool LayoutDocument::redoQuestion() {
  if (m_markCount >= static_cast<int>(m_records.size()) || m_markCount >= kMaxMarkRecords) {
    return false;
  }
  const int question = m_records[static_cast<std::size_t>(m_markCount)].question;
  if (question < 0) return false;
  // Takes every following record with the same question number. Undo never cleared the
  // multi-answer flags, so they come back as they were.
  while (m_markCount < static_cast<int>(m_records.size()) &&
         m_records[static_cast<std::size_t>(m_markCount)].question == question) {
    ++m_markCount;
  }
  ++m_questionCount;
  m_modified = true;
  return true;
}

void LayoutDocument::setMultiAnswer(int question, bool multi) {
  // Numbers outside the table are ignored and do not mark the document modified.
  if (question < 0 || question >= kMaxQuestions) return;
  m_multiAnswer[static_cast<std::size_t>(question)] = multi ? 1 : 0;
  m_modified = true;
}

bool LayoutDocument::isMultiAnswer(int question) const {
  return question >= 0 && question < kMaxQuestions &&
         m_multiAnswer[static_cast<std::size_t>(question)] != 0;
}

std::vector<int> LayoutDocument::multiAnswerQuestions() const {
  std::vector<int> questions;
  // Flags past the question count, such as those of undone questions, are not listed.
  for (int q = 0; q < std::min(m_questionCount, kMaxQuestions); ++q) {
    if (isMultiAnswer(q)) questions.push_back(q);
  }
  return questions;
}

bool LayoutDocument::addImageArea(const ImageArea& area) {
  if (static_cast<int>(m_imageAreas.size()) >= kMaxImageAreas) return false;
  m_imageAreas.push_back(area);
  m_modified = true;
  return true;
}

bool LayoutDocument::removeImageArea(int index) {
  if (index < 0 || index >= static_cast<int>(m_imageAreas.size())) return false;
  m_imageAreas.erase(m_imageAreas.begin() + index);
  m_modified = true;
  return true;
}

}  // namespace omr::editor
