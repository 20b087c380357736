// Placing the ovals of questions with two clicks, undo and redo, and the cursor moves that
// guess where the next click goes.

#include "InteractionFixture.h"

namespace omr::editor {
namespace {

TEST_F(InteractionTest, FirstAndLastChoiceSpreadTheQuestionsOvals) {
  enterQuestions(5, 2);
  EXPECT_EQ(ui.prompt(), "1問目の1番目の選択肢をｸﾘｯｸしてください。");
  click({100, 200});
  EXPECT_EQ(ui.state(), 2);
  EXPECT_EQ(ui.prompt(), "1問目の最後の選択肢をｸﾘｯｸしてください。");
  EXPECT_TRUE(doc.marks().empty());
  click({300, 200});

  EXPECT_EQ(xsOf(0), (std::vector<int>{100, 150, 200, 250, 300}));
  EXPECT_EQ(doc.marks()[4], (MarkRecord{300, 200, 0, 4, 2}));
  EXPECT_EQ(doc.questionCount(), 1);
  EXPECT_FALSE(doc.isMultiAnswer(0));
  EXPECT_EQ(ui.state(), 1);
  EXPECT_EQ(ui.prompt(), "2問目の1番目の選択肢をｸﾘｯｸしてください。");
  EXPECT_TRUE(doc.isModified());
}

TEST_F(InteractionTest, UndoRemovesTheLastQuestionAndRedoBringsItBack) {
  addRows(3, 4);
  ASSERT_EQ(doc.marks().size(), 12u);

  EXPECT_TRUE(ui.undo().redraw);
  EXPECT_EQ(doc.marks().size(), 8u);
  EXPECT_EQ(doc.questionCount(), 2);
  ui.redo();
  EXPECT_EQ(doc.marks().size(), 12u);
  EXPECT_EQ(doc.questionCount(), 3);
  EXPECT_FALSE(ui.redo().redraw);

  // Esc and Ctrl+Z undo as the menu does; a new question then discards the redoable one.
  ui.keyPress(Key::Escape, {});
  ui.keyPress(Key::Z, Modifiers{false, true});
  EXPECT_EQ(doc.questionCount(), 1);
  click({100, 900});
  click({250, 900});
  EXPECT_EQ(doc.questionCount(), 2);
  EXPECT_EQ(doc.marks()[7].y, 900);
  ui.keyPress(Key::Y, Modifiers{false, true});
  EXPECT_EQ(doc.marks().size(), 8u);
  EXPECT_EQ(doc.questionCount(), 2);
}

TEST_F(InteractionTest, UndoInTheMiddleOfAQuestionOnlyCancelsTheClicks) {
  addRows(1, 3);
  click({100, 500});
  ASSERT_EQ(ui.state(), 2);
  ui.undo();
  EXPECT_EQ(ui.state(), 1);
  EXPECT_EQ(ui.tilt(), 0.0);
  EXPECT_EQ(doc.marks().size(), 3u);
  EXPECT_FALSE(ui.redo().redraw);
}

TEST_F(InteractionTest, OneChoiceQuestionsNeedOneClickAndAreMultiAnswer) {
  enterQuestions(1, 3);
  click({400, 120});
  click({400, 220});
  ASSERT_EQ(doc.marks().size(), 2u);
  EXPECT_EQ(doc.marks()[1], (MarkRecord{400, 220, 1, 0, 3}));
  EXPECT_EQ(doc.multiAnswerQuestions(), (std::vector<int>{0, 1}));
  EXPECT_EQ(ui.state(), 1);
}

// The second question's first click predicts its last choice from the first question's shape;
// its last click sends the cursor one row step below its first choice. The row step is kept in
// screen pixels, so it depends on the zoom.
TEST_F(InteractionTest, TheCursorIsSentWhereTheNextClickIsExpected) {
  struct Case {
    int zoom;
    int expectedRowStep;
    Point expectedNextFirst;
  };
  for (const Case& c :
       {Case{100, 70, {100, 340}}, Case{200, 35, {100, 340}}, Case{150, 46, {100, 339}}}) {
    SCOPED_TRACE(c.zoom);
    LayoutDocument document;
    LayoutInteraction view{document, answers};
    while (view.zoom() < c.zoom) view.shrink();
    view.startMarkEntry(MarkEntrySettings{0, 4, 36, 66});

    EXPECT_FALSE(view.leftPress({100, 200}, {}).cursor);
    const auto firstLast = view.leftPress({300, 210}, {});
    EXPECT_FALSE(firstLast.cursor);  // no row step yet

    const auto secondFirst = view.leftPress({100, 270}, {});
    ASSERT_TRUE(secondFirst.cursor);
    EXPECT_EQ(*secondFirst.cursor,
              (CursorRequest{CursorRequest::Kind::ToImagePosition, Point{300, 280}}));
    EXPECT_EQ(view.rowStep(), c.expectedRowStep);

    const auto secondLast = view.leftPress({302, 281}, {});
    ASSERT_TRUE(secondLast.cursor);
    EXPECT_EQ(*secondLast.cursor,
              (CursorRequest{CursorRequest::Kind::ToImagePosition, c.expectedNextFirst}));
  }
}

TEST_F(InteractionTest, TheTiltFollowsTheLastPairOfClicks) {
  enterQuestions(2);
  click({100, 200});
  click({200, 210});
  EXPECT_DOUBLE_EQ(ui.tilt(), std::atan(0.1));
  click({100, 300});
  click({100, 400});  // the same x: no tilt
  EXPECT_EQ(ui.tilt(), 0.0);
}

}  // namespace
}  // namespace omr::editor
