#pragma once
// The sheet layout file: where the registration marks, answer ovals and image areas of one kind
// of answer sheet lie, read from its INI text with the defaults the format defines.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "omr/layout/ReadLimits.h"

namespace omr::engine {

struct Point {
  int x = -1;
  int y = -1;
  friend bool operator==(const Point&, const Point&) = default;
};

// Corners in the order top-left, top-right, bottom-right, bottom-left.
struct ImageArea {
  std::array<Point, 4> corners;
};

// The limits of what is read (section buffer, question and choice bounds) are the format's.
using layout::kMaxChoices;
using layout::kMaxQuestions;
using layout::kSectionBufferSize;

struct Layout {
  // [ZEROMARK]
  int zeroMarkRadius = 14;
  std::array<Point, 3> zeroMarks{Point{272, 3257}, Point{2334, 3245}, Point{-1, -1}};
  int zeroMarkColorMin = 150;
  double zeroMarkRate = 0.5;

  // [MARK] scalars; the oval sizes are kept as halves, rounded down.
  int ovalHalfWidth = 36 / 2;
  int ovalHalfHeight = 66 / 2;
  int ovalColorMin = 120;
  int ovalColorMax = 200;
  double nomarkMin = 2.0;
  int nomarkMinDots = 10;
  double multiMarkedMultiply = 2.0;

  // [MARK] entries: the oval table, questionCount x choiceCount, (-1, -1) where no entry exists.
  int questionCount = 0;
  int choiceCount = 0;
  std::vector<Point> ovals;
  std::vector<int> kinds;  // one per question

  // [IMAGEAREA]
  std::vector<ImageArea> imageAreas;

  // [MULTI]
  std::string multiQuestionsText;   // QUESTIONS as read
  std::vector<int> multiQuestions;  // its numbers, in order

  // [SYSTEM]; not read when the [MARK] section is empty.
  bool systemRead = false;
  std::string debugFileName;  // meaningful only when systemRead
  int dpiX = -1;
  int dpiY = -1;

  Point oval(int question, int choice) const {
    return ovals[static_cast<std::size_t>(question) * static_cast<std::size_t>(choiceCount) +
                 static_cast<std::size_t>(choice)];
  }
  // Choices 0, 1, ... up to the first one without a position.
  int validChoiceCount(int question) const;
};

// Reads a layout file; a missing or unreadable file reads like an empty one (all defaults,
// no questions).
Layout loadLayout(const std::filesystem::path& file);
Layout parseLayout(std::string cp932Text);

}  // namespace omr::engine
