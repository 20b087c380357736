/*
 * Turns a LayoutDocument into a DrawList of shapes: the image areas, numbered from 1; one labelled
 * oval per mark record, filled by whether its question is multi-answer; the score; and the
 * registration marks that have been placed. ovalShape is shared with the interaction, which uses
 * it for the preview ovals of a question still being clicked. Label text comes from the choice
 * labels of each mark's kind.
 */
#include "LayoutDrawing.h"

#include "omr/layout/MarkKinds.h"

namespace omr::editor {
namespace {

constexpr int kLabelIndent = 3;

std::string choiceText(int kind, int choice) {
  const int letters = layout::alphabetSize(kind);
  // Counting kinds take the choice as it is; alphabets wrap around.
  const int position = letters > 0 && choice >= 0 ? choice % letters : choice;
  // The label index is 1-based. A kind with no label for it shows an empty choice part.
  return layout::choiceLabel(kind, position + 1).value_or("");
}

bool isPlaced(Point p) { return p.x >= 0 && p.y >= 0; }

}  // namespace

std::string ovalLabel(const MarkRecord& record) {
  return std::to_string(record.question + 1) + "," + choiceText(record.kind, record.choice);
}

OvalShape ovalShape(const MarkRecord& record, int width, int height, bool multiAnswer) {
  OvalShape shape;
  shape.centre = Point{record.x, record.y};
  shape.width = width;
  shape.height = height;
  shape.fill = multiAnswer ? kMultiAnswerFill : kSingleAnswerFill;
  shape.label = ovalLabel(record);
  // The label starts kLabelIndent pixels inside the oval's left edge. With width 36 at x 300, the
  // anchor x is 300 - 18 + 3 = 285.
  shape.labelAnchor = Point{record.x - width / 2 + kLabelIndent, record.y};
  return shape;
}

DrawList documentDrawing(const LayoutDocument& document) {
  DrawList drawing;
  const auto& areas = document.imageAreas();
  for (std::size_t i = 0; i < areas.size(); ++i) {
    drawing.areas.push_back(AreaShape{areas[i].corners, std::to_string(i + 1)});
  }
  for (const MarkRecord& record : document.marks()) {
    drawing.ovals.push_back(ovalShape(record, document.ovalWidth(), document.ovalHeight(),
                                      document.isMultiAnswer(record.question)));
  }
  const Point score = document.scorePosition();
  // The score needs both coordinates above 0, so a score at (0,50) is not drawn. Registration
  // marks only need coordinates of 0 or more.
  if (score.x > 0 && score.y > 0) drawing.score = ScoreShape{score};
  for (int index = 0; index < 3; ++index) {
    const Point centre = document.registrationMark(index);
    if (isPlaced(centre)) drawing.registrationMarks.push_back({centre, document.markRadius()});
  }
  return drawing;
}

}  // namespace omr::editor
