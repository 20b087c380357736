#pragma once
// The converter options that turn one scanned image into a return image: the image turned back
// when it was scanned upside down, a ○, × or △ (and the answer key) beside every question, the
// digital scores beside their image areas, the total, and the output scale.

#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/FeedbackScorePos.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/ReturnImageStyle.h"
#include "omr/reader/ScoreFile.h"

namespace omr::reader {

inline constexpr std::string_view kCorrectMark = "○";
inline constexpr std::string_view kWrongMark = "×";
inline constexpr std::string_view kPartialMark = "△";
inline constexpr std::string_view kTotalUnit = "点";

// Which image of a sheet is drawn: the only one, or the front or back of a two-sided sheet.
enum class ImageSide { OneSided, Front, Back };

// What every return image of one save draws from besides the sheet's own score.
struct ReturnImageInputs {
  std::vector<MarkDefinition> marks;  // a question's mark goes by its first entry here
  std::vector<ImageAreaDefinition> imageAreas;
  std::vector<std::string> answerKeys;  // by question index (the key row, column index + 1)
  FeedbackScorePos scorePos;            // of the front layout
  int frontQuestionCount = 0;           // two-sided: questions 1..count are on the front
  int frontImageAreaCount = 0;          // two-sided: areas 0..count-1 are on the front
  int scanDpi = 300;
};

// The answer keys of a result table: row 1 of columns 1 onwards, by question index.
std::vector<std::string> answerKeysOf(const TextGrid& grid);

class ReturnImageOptions {
 public:
  ReturnImageOptions(ReturnImageStyle style, ReturnImageInputs inputs);

  // "-annotate +X+Y "TEXT" " with X = x - 150 and Y = y + 25 (a negative X keeps its sign
  // after the "+"); TEXT is the mark when marks are drawn, followed by the answer key without
  // its blanks when answers are drawn, passed so that the converter draws it literally. Empty
  // when the question (numbered from 1) is on the other side of a two-sided sheet.
  std::string markPiece(ImageSide side, std::string_view answerKey, std::string_view mark,
                        int questionNumber, int x, int y) const;
  // "-annotate +X+Y "TEXT" " with X = x1 - 20 and Y = y1 + 65, for the digital score of an
  // image area; empty when the area is on the other side.
  std::string digitalPiece(ImageSide side, std::string_view text, int areaNumber, int x1,
                           int y1) const;
  // The whole option text for one image of a sheet, starting and ending with a blank as the
  // converter's command line expects it.
  std::string forImage(const SheetScore& score, bool rotated, ImageSide side) const;

 private:
  std::string penOptions() const;
  std::string_view answerKeyOf(int question) const;
  std::string markPieces(const std::vector<int>& questions, std::string_view mark,
                         ImageSide side) const;
  std::string digitalPieces(const std::vector<std::string>& texts, ImageSide side) const;
  std::string totalPiece(long long total) const;
  std::string resizeOption() const;

  ReturnImageStyle m_style;
  ReturnImageInputs m_inputs;
};

}  // namespace omr::reader
