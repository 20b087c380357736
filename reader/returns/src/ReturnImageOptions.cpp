#include "omr/reader/ReturnImageOptions.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "omr/reader/ToolArguments.h"

namespace omr::reader {
namespace {

constexpr std::string_view kRotatedOptions = " -rotate +180 ";
constexpr std::string_view kPenOptionsLead =
    " -stroke red -strokewidth 2 -font MS-Mincho-&-MS-PMincho -pointsize ";
constexpr int kFinePointSize = 45;
constexpr int kPointSize = 60;
// A greyscale scan stays greyscale through the converter and would turn the red marks grey.
constexpr std::string_view kTrueColorOption = "-type TrueColor ";

// Where a text is drawn relative to its question's oval (the mark stands to its left) and to
// the top-left corner of its image area.
constexpr long long kMarkOffsetX = -150;
constexpr long long kMarkOffsetY = 25;
constexpr long long kDigitalOffsetX = -20;
constexpr long long kDigitalOffsetY = 65;

// "+X+Y", a negative coordinate with its sign after the "+".
std::string offsetGeometry(long long x, long long y) {
  return "+" + std::to_string(x) + "+" + std::to_string(y);
}

std::string annotation(long long x, long long y, std::string_view text) {
  return "-annotate " + offsetGeometry(x, y) + " " + quotedDrawingText(text) + " ";
}

// A one-sided sheet's image gets everything; the front and back of a two-sided one their own.
bool isDrawnOn(ImageSide side, bool onFront) {
  return side == ImageSide::OneSided || (side == ImageSide::Front) == onFront;
}

std::string withoutBlanks(std::string_view text) {
  std::string result;
  std::copy_if(text.begin(), text.end(), std::back_inserter(result),
               [](char c) { return c != ' '; });
  return result;
}

}  // namespace

std::vector<std::string> answerKeysOf(const TextGrid& grid) {
  std::vector<std::string> keys;
  for (int col = 1; col < grid.cols(); ++col) keys.push_back(grid.text(kAnswerKeyRow, col));
  return keys;
}

ReturnImageOptions::ReturnImageOptions(ReturnImageStyle style, ReturnImageInputs inputs)
    : m_style(style), m_inputs(std::move(inputs)) {}

std::string ReturnImageOptions::markPiece(ImageSide side, std::string_view answerKey,
                                          std::string_view mark, int questionNumber, int x,
                                          int y) const {
  const bool onFront = questionNumber <= m_inputs.frontQuestionCount;
  if (!isDrawnOn(side, onFront)) return {};
  std::string text;
  if (m_style.drawMarks) text += mark;
  if (m_style.drawAnswers) text += withoutBlanks(answerKey);
  return annotation(x + kMarkOffsetX, y + kMarkOffsetY, text);
}

std::string ReturnImageOptions::digitalPiece(ImageSide side, std::string_view text, int areaNumber,
                                             int x1, int y1) const {
  const bool onFront = areaNumber < m_inputs.frontImageAreaCount;
  if (!isDrawnOn(side, onFront)) return {};
  return annotation(x1 + kDigitalOffsetX, y1 + kDigitalOffsetY, text);
}

std::string ReturnImageOptions::forImage(const SheetScore& score, bool rotated,
                                         ImageSide side) const {
  std::string options = rotated ? std::string(kRotatedOptions) : std::string();
  options += penOptions();
  options += markPieces(score.correct, kCorrectMark, side);
  options += markPieces(score.wrong, kWrongMark, side);
  options += markPieces(score.partial, kPartialMark, side);
  options += digitalPieces(score.digitalScores, side);
  if (m_style.drawTotal) options += totalPiece(score.total);
  return options + resizeOption();
}

std::string ReturnImageOptions::penOptions() const {
  const int size = m_inputs.scanDpi > kFineScanDpi ? kFinePointSize : kPointSize;
  return std::string(kPenOptionsLead) + std::to_string(size) + " " + std::string(kTrueColorOption);
}

std::string ReturnImageOptions::markPieces(const std::vector<int>& questions, std::string_view mark,
                                           ImageSide side) const {
  std::string pieces;
  for (const int question : questions) {
    const auto entry =
        std::find_if(m_inputs.marks.begin(), m_inputs.marks.end(),
                     [&](const MarkDefinition& m) { return m.question == question; });
    if (entry == m_inputs.marks.end()) continue;
    pieces += markPiece(side, answerKeyOf(question), mark, question + 1, entry->x, entry->y);
  }
  return pieces;
}

// A view of the stored key itself: a conditional that mixed the key with a literal would yield a
// temporary string, and the view would outlive it.
std::string_view ReturnImageOptions::answerKeyOf(int question) const {
  const auto index = static_cast<std::size_t>(question);
  if (question < 0 || index >= m_inputs.answerKeys.size()) return {};
  return m_inputs.answerKeys[index];
}

std::string ReturnImageOptions::digitalPieces(const std::vector<std::string>& texts,
                                              ImageSide side) const {
  std::string pieces;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const int number = static_cast<int>(i);
    const auto area =
        std::find_if(m_inputs.imageAreas.begin(), m_inputs.imageAreas.end(),
                     [&](const ImageAreaDefinition& a) { return a.number == number; });
    if (area == m_inputs.imageAreas.end()) continue;
    pieces += digitalPiece(side, texts[i], number, area->corners[0], area->corners[1]);
  }
  return pieces;
}

// At the layout's score position when it has one, else at the settings' position.
std::string ReturnImageOptions::totalPiece(long long total) const {
  const FeedbackScorePos& layout = m_inputs.scorePos;
  const long long x = layout.isSet() ? *layout.x : m_style.totalX;
  const long long y = layout.isSet() ? *layout.y : m_style.totalY;
  return "-pointsize " + std::to_string(m_style.totalSize) + " -annotate " + offsetGeometry(x, y) +
         " " + std::to_string(total) + std::string(kTotalUnit) + " ";
}

std::string ReturnImageOptions::resizeOption() const {
  const auto percent = static_cast<long long>(std::trunc(m_style.scalePercent));
  return " -resize " + std::to_string(percent) + "%  ";
}

}  // namespace omr::reader
