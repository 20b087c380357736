// Adding questions and areas, undo and redo.

#include <gtest/gtest.h>

#include "omr/editor/LayoutDocument.h"

namespace omr::editor {
namespace {

// Collects the x of every oval of one question, in list order.
std::vector<int> xsOf(const LayoutDocument& doc, int question) {
  std::vector<int> xs;
  for (const MarkRecord& r : doc.marks()) {
    if (r.question == question) xs.push_back(r.x);
  }
  return xs;
}

TEST(Editing, QuestionOvalsSpreadEvenlyFromFirstToLast) {
  LayoutDocument doc;
  doc.setChoicesPerQuestion(5);
  doc.setCurrentKind(3);
  // Five choices from x 100 to x 300 are spaced (300 - 100) / 4 = 50 apart.
  EXPECT_EQ(doc.addQuestion({100, 200}, {300, 200}), 0);
  EXPECT_EQ(xsOf(doc, 0), (std::vector<int>{100, 150, 200, 250, 300}));
  // Integer division of the product, as the clicks give it.
  EXPECT_EQ(doc.addQuestion({100, 300}, {110, 307}), 1);
  // Choice i sits at 100 + 10 * i / 4, so i = 1 gives 102 and i = 3 gives 107. The y values follow
  // the same rule: 300 + 7 * 1 / 4 = 301 for marks[6], which is choice 1 of question 1.
  EXPECT_EQ(xsOf(doc, 1), (std::vector<int>{100, 102, 105, 107, 110}));
  EXPECT_EQ(doc.marks()[9].y, 307);
  EXPECT_EQ(doc.marks()[6].y, 301);
  EXPECT_EQ(doc.marks()[9].kind, 3);
  EXPECT_EQ(doc.questionCount(), 2);
  EXPECT_TRUE(doc.multiAnswerQuestions().empty());
}

TEST(Editing, OneChoiceQuestionsAreMultiAnswer) {
  LayoutDocument doc;
  doc.setChoicesPerQuestion(1);
  // The second point {-1, -1} is not used when there is only one choice.
  EXPECT_EQ(doc.addQuestion({50, 60}, {-1, -1}), 0);
  ASSERT_EQ(doc.marks().size(), 1u);
  EXPECT_EQ(doc.marks()[0], (MarkRecord{50, 60, 0, 0, 0}));
  EXPECT_EQ(doc.multiAnswerQuestions(), (std::vector<int>{0}));
}

TEST(Editing, UndoRemovesTheLastQuestionAndRedoRestoresIt) {
  LayoutDocument doc;
  for (int q = 0; q < 3; ++q) doc.addQuestionWithPitch({100, 100 + 50 * q}, {40, 0}, 4, 0);
  // Three questions of four ovals make 12 ovals; undo drops the last four.
  ASSERT_TRUE(doc.undoLastQuestion());
  EXPECT_EQ(doc.marks().size(), 8u);
  EXPECT_EQ(doc.questionCount(), 2);
  ASSERT_TRUE(doc.redoQuestion());
  EXPECT_EQ(doc.marks().size(), 12u);
  EXPECT_EQ(doc.questionCount(), 3);
  EXPECT_FALSE(doc.redoQuestion());

  // A new question after an undo discards what could have been redone.
  ASSERT_TRUE(doc.undoLastQuestion());
  ASSERT_TRUE(doc.undoLastQuestion());
  // After two undos four ovals remain. The new two-oval question takes number 1 and clears what
  // could have been redone.
  doc.addQuestionWithPitch({100, 900}, {40, 0}, 2, 0);
  EXPECT_EQ(doc.marks().size(), 6u);
  EXPECT_EQ(doc.marks()[5].y, 900);
  EXPECT_EQ(doc.questionCount(), 2);
  EXPECT_FALSE(doc.redoQuestion());
  while (doc.undoLastQuestion()) {
  }
  EXPECT_TRUE(doc.marks().empty());
  EXPECT_EQ(doc.questionCount(), 0);
}

TEST(Editing, TheMarkListStopsAtItsLimit) {
  LayoutDocument doc;
  // kMaxMarkRecords / 100 questions of 100 ovals each fill the list exactly, as the size check
  // after the loop shows.
  for (int q = 0; q < kMaxMarkRecords / 100; ++q) {
    ASSERT_EQ(doc.addQuestionWithPitch({0, q}, {1, 0}, 100, 0), q);
  }
  // Once the list is full, neither a one-oval question nor a single oval is accepted, and nothing
  // partial is added.
  EXPECT_EQ(doc.addQuestionWithPitch({0, 0}, {1, 0}, 1, 0), -1);
  EXPECT_FALSE(doc.addOval(MarkRecord{}));
  EXPECT_EQ(static_cast<int>(doc.marks().size()), kMaxMarkRecords);
  EXPECT_EQ(doc.questionCount(), kMaxMarkRecords / 100);
}

TEST(Editing, AtMostAHundredImageAreas) {
  LayoutDocument doc;
  for (int i = 0; i < kMaxImageAreas; ++i) ASSERT_TRUE(doc.addImageArea(ImageArea{}));
  EXPECT_FALSE(doc.addImageArea(ImageArea{}));
  EXPECT_EQ(static_cast<int>(doc.imageAreas().size()), kMaxImageAreas);
  EXPECT_TRUE(doc.removeImageArea(0));
  // After one area is removed, the indexes run from 0 to kMaxImageAreas - 2, so the old last index
  // is out of range.
  EXPECT_FALSE(doc.removeImageArea(kMaxImageAreas - 1));
}

TEST(Editing, ClickedCornersAreSortedIntoAnArea) {
  const ImageArea area =
      imageAreaFromCorners({Point{310, 405}, Point{12, 20}, Point{8, 400}, Point{300, 25}});
  EXPECT_EQ(area, (ImageArea{{Point{12, 20}, Point{300, 25}, Point{310, 405}, Point{8, 400}}}));
}

TEST(Editing, EveryChangeMarksTheDocumentModified) {
  LayoutDocument doc;
  EXPECT_FALSE(doc.isModified());
  doc.setScorePosition({1, 1});
  EXPECT_TRUE(doc.isModified());
  doc.setModified(false);
  // Question 3 does not exist, yet setting its flag still marks the document modified.
  doc.setMultiAnswer(3, true);
  EXPECT_TRUE(doc.isModified());
}

}  // namespace
}  // namespace omr::editor
