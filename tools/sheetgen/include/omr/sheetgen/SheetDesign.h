#pragma once
// The design of one synthetic A4 answer sheet: its layout (made with the layout editor's
// document, as a teacher would make it from a scan at the same resolution) and everything
// printed on it that the layout file does not describe (labels, boxes, title).

#include <array>
#include <string>
#include <vector>

#include "omr/editor/LayoutDocument.h"
#include "omr/platform/Result.h"

namespace omr::sheetgen {

using editor::Point;

struct SheetOptions {
  int questions = 50;
  int choices = 10;
  int dpi = 300;
  // Kinds (label alphabets 0..8) given to the questions in turn: question q gets
  // kinds[q % kinds.size()].
  std::vector<int> kinds{0};
  // Multi-answer questions, 0-based.
  std::vector<int> multiAnswer;
  // A name box and a free-answer box, written as the layout's image areas.
  bool imageAreas = false;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;  // exclusive
  int bottom = 0;
};

// A line of printed text: top-left corner, glyph pixel size (the font is 5 x 7 cells).
struct PrintedText {
  std::string text;
  int x = 0;
  int y = 0;
  int scale = 1;
};

struct SheetDesign {
  SheetOptions options;
  int width = 0;  // page size in pixels at options.dpi
  int height = 0;
  editor::LayoutDocument layout;

  // Oval centres per question and choice (the same positions as the layout's records).
  std::vector<std::vector<Point>> ovals;
  std::vector<int> kinds;  // per question
  int ovalWidth = 0;
  int ovalHeight = 0;
  int markRadius = 0;
  std::array<Point, 3> registrationMarks{};

  int labelScale = 1;              // glyph size of the choice labels printed inside the ovals
  std::vector<PrintedText> texts;  // title, box captions, question numbers
  std::vector<Rect> boxes;         // name, score and free-answer boxes
  int lineWidth = 1;               // of box and oval outlines

  int choiceCount(int question) const {
    return static_cast<int>(ovals[static_cast<std::size_t>(question)].size());
  }
  bool isMultiAnswer(int question) const { return layout.isMultiAnswer(question); }
};

// Lays the sheet out; an Error when the questions do not fit on the page at this resolution
// or an option is out of range.
platform::Result<SheetDesign> designSheet(const SheetOptions& options);

// The printed label of choice c of a question of the given kind. The tiny font has no kana,
// so the kana alphabets (kinds 4 and 5) print the choice's 1-based number; kind 8 prints its
// "+" as the "±" glyph (code '\x01').
std::string choiceLabel(int kind, int choice);

}  // namespace omr::sheetgen
