// The modes of the processing menu: registration marks, multi-answer toggle, image areas and
// the score position; grabbing items in mark entry.

#include "InteractionFixture.h"

namespace omr::editor {
namespace {

// The first two clicks only set the end points and the tilt and leave the mode unchanged. The
// third click stores all three as registration marks in click order and returns to mark entry in
// state 1.
TEST_F(InteractionTest, ThreeClicksPlaceTheRegistrationMarks) {
  ui.startRegistrationMarks(20);
  EXPECT_EQ(doc.markRadius(), 20);
  click({2300, 200});
  click({2310, 3200});
  EXPECT_EQ(ui.firstPoint(), (Point{2300, 200}));
  EXPECT_EQ(ui.endPoint(), (Point{2310, 3200}));
  // Tilt is the arctangent of rise over run between the two clicks: (3200 - 200) / (2310 - 2300) =
  // 3000 / 10.
  EXPECT_DOUBLE_EQ(ui.tilt(), std::atan(3000.0 / 10.0));
  EXPECT_EQ(ui.mode(), Mode::RegistrationMarks);
  click({200, 3210});
  EXPECT_EQ(doc.registrationMark(0), (Point{2300, 200}));
  EXPECT_EQ(doc.registrationMark(1), (Point{2310, 3200}));
  EXPECT_EQ(doc.registrationMark(2), (Point{200, 3210}));
  EXPECT_EQ(ui.mode(), Mode::MarkEntry);
  EXPECT_EQ(ui.state(), 1);
}

TEST_F(InteractionTest, MultiToggleSwitchesTheQuestionUnderTheClick) {
  enterQuestions(1);
  click({600, 100});  // question 0: one oval, multi-answer
  addRows(1, 3);      // question 1: three ovals, single-answer
  ui.startMultiToggle();

  struct Case {
    Point click;
    int question;
    bool multiAfter;
  };
  // Question 0 stays multi-answer after both clicks on it. Each click inside one of question 1's
  // ovals flips its flag, from false to true and then back to false.
  for (const Case& c : {Case{{610, 110}, 0, true}, Case{{150, 210}, 1, true},
                        Case{{150, 190}, 1, false}, Case{{600, 100}, 0, true}}) {
    click(c.click);
    EXPECT_EQ(doc.isMultiAnswer(c.question), c.multiAfter) << c.click.x << "," << c.click.y;
  }
  // Outside the ellipse's flank though inside its bounding box, and exactly on its edge.
  click({100 + 17, 200 + 30});
  click({100 - 18, 200});
  // With half-sizes 18 and 33, the first click gives (17/18)² + (30/33)² ≈ 1.72, which is above 1.
  // The second click lies exactly one half-width left of the centre. Neither counts as a hit, so
  // the flag stays false.
  EXPECT_FALSE(doc.isMultiAnswer(1));
  EXPECT_EQ(ui.mode(), Mode::MultiToggle);
  ui.keyPress(Key::Escape, {});
  EXPECT_EQ(ui.mode(), Mode::MarkEntry);
  EXPECT_EQ(doc.marks().size(), 4u);  // Esc left the mode without undoing
}

TEST_F(InteractionTest, FourCornersMakeAnImageAreaUpToAHundred) {
  ui.startImageArea();
  // The corners are clicked out of order, but the stored area lists them as top-left, top-right,
  // bottom-right, bottom-left.
  for (Point p : {Point{310, 405}, Point{12, 20}, Point{8, 400}, Point{300, 25}}) click(p);
  ASSERT_EQ(doc.imageAreas().size(), 1u);
  EXPECT_EQ(doc.imageAreas()[0],
            (ImageArea{{Point{12, 20}, Point{300, 25}, Point{310, 405}, Point{8, 400}}}));
  EXPECT_EQ(ui.mode(), Mode::MarkEntry);

  while (doc.imageAreas().size() < kMaxImageAreas) doc.addImageArea(ImageArea{});
  ui.startImageArea();
  for (Point p : {Point{1000, 1000}, Point{1100, 1000}, Point{1100, 1100}, Point{1000, 1100}}) {
    click(p);
  }
  EXPECT_EQ(doc.imageAreas().size(), kMaxImageAreas);
  EXPECT_EQ(doc.imageAreas().back(), ImageArea{});
  EXPECT_EQ(ui.mode(), Mode::MarkEntry);
}

TEST_F(InteractionTest, AClickInsideAnAreaOffersToDeleteIt) {
  const ImageArea tilted{{Point{100, 100}, Point{400, 130}, Point{390, 400}, Point{90, 380}}};
  const ImageArea other{{Point{500, 100}, Point{600, 100}, Point{600, 200}, Point{500, 200}}};
  // Each answer gets a fresh document and view, so the deletion in the yes run cannot reach the no
  // run. answers.answers sets the reply, and answers.asked collects every question shown.
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    LayoutDocument document;
    LayoutInteraction view{document, answers};
    document.addImageArea(tilted);
    document.addImageArea(other);
    view.startMarkEntry(MarkEntrySettings{0, 4, 36, 66});
    answers.answers = {yes};
    answers.asked.clear();
    document.setModified(false);

    view.leftPress({110, 370}, {});
    view.leftRelease({110, 370});
    // A press and release inside the tilted area asks exactly one confirmation. Only a yes removes
    // that area and sets the modified flag; the other area is kept either way.
    EXPECT_EQ(answers.asked,
              (std::vector<std::string>{
                  "この切り出し画像を削除します。よろしいですか？ | 切り出し画像範囲を削除"}));
    const std::vector<ImageArea> kept =
        yes ? std::vector<ImageArea>{other} : std::vector<ImageArea>{tilted, other};
    EXPECT_EQ(document.imageAreas(), kept);
    EXPECT_EQ(document.isModified(), yes);
    // The click was spent on the question: no question was started.
    EXPECT_EQ(view.state(), 1);
  }
  // Outside the slanted left edge: no question.
  LayoutInteraction view{doc, answers};
  doc.addImageArea(tilted);
  view.startMarkEntry(MarkEntrySettings{0, 4, 36, 66});
  answers.asked.clear();
  // The bounding box starts at x 90, but at y 120 the left edge from (100, 100) to (90, 380) runs
  // at about x 99.3. So x 92 is outside: nothing is asked, and the press starts a question (state
  // 2).
  view.leftPress({92, 120}, {});
  EXPECT_TRUE(answers.asked.empty());
  EXPECT_EQ(view.state(), 2);
}

TEST_F(InteractionTest, TheScoreIsPlacedLeftOfAndAboveTheRelease) {
  ui.startScorePosition();
  EXPECT_EQ(ui.prompt(), "答案返却画像上の点数位置をｸﾘｯｸしてください");
  // The press alone places nothing. The release puts the score 65 left of and 35 above itself:
  // (520 - 65, 410 - 35) = (455, 375).
  ui.leftPress({500, 400}, {});
  EXPECT_EQ(doc.scorePosition(), Point{});
  ui.leftRelease({520, 410});
  EXPECT_EQ(doc.scorePosition(), (Point{455, 375}));
  EXPECT_EQ(ui.mode(), Mode::MarkEntry);
}

TEST_F(InteractionTest, AClickInTheScoreBoxPicksTheScoreUp) {
  struct Case {
    Point offset;  // from the score position
    bool picksUp;
  };
  // The box spans offsets 8 to 156 across and 10 to 58 down from the score position, both ends
  // included. Each miss case lies one step past an edge.
  for (const Case& c : {Case{{8, 10}, true}, Case{{156, 58}, true}, Case{{7, 30}, false},
                        Case{{157, 30}, false}, Case{{50, 9}, false}, Case{{50, 59}, false}}) {
    SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
    LayoutDocument document;
    LayoutInteraction view{document, answers};
    view.startMarkEntry(MarkEntrySettings{0, 4, 36, 66});
    document.setScorePosition({1000, 2000});
    const Point at{1000 + c.offset.x, 2000 + c.offset.y};
    view.leftPress(at, {});
    // A press inside the box switches to score placement. The release at (1300, 2200) then puts
    // the score at (1235, 2165), using the same 65 and 35 offset. After a press outside the box,
    // the score stays at (1000, 2000).
    EXPECT_EQ(view.mode(), c.picksUp ? Mode::ScorePosition : Mode::MarkEntry);
    view.leftRelease({1300, 2200});
    const Point expected = c.picksUp ? Point{1235, 2165} : Point{1000, 2000};
    EXPECT_EQ(document.scorePosition(), expected);
  }
}

TEST_F(InteractionTest, AGrabbedOvalFollowsTheCursorUntilReleased) {
  addRows(2, 3);
  doc.setModified(false);
  ui.leftPress({155, 210}, {});  // 5 right of and 10 below question 1's second oval
  EXPECT_EQ(ui.mode(), Mode::Dragging);
  EXPECT_EQ(ui.prompt(), "ﾏｰｸ移動ﾓｰﾄﾞ");
  // Grabbing alone does not mark the document modified; only the release does.
  EXPECT_FALSE(doc.isModified());
  // The oval keeps the press's offset of (5, 10) from its centre. A move to (255, 410) puts it at
  // (250, 400), and the release at (205, 610) puts it at (200, 600).
  ui.mouseMove({255, 410});
  EXPECT_EQ(doc.marks()[1], (MarkRecord{250, 400, 0, 1, 0}));
  ui.leftRelease({205, 610});
  EXPECT_EQ(doc.marks()[1], (MarkRecord{200, 600, 0, 1, 0}));
  EXPECT_EQ(ui.mode(), Mode::MarkEntry);
  EXPECT_TRUE(doc.isModified());
  // After the release, further moves leave the oval where it was dropped.
  ui.mouseMove({255, 410});
  EXPECT_EQ(doc.marks()[1].x, 200);
}

TEST_F(InteractionTest, ARegistrationMarkIsGrabbedBeforeAnOvalUnderIt) {
  addRows(1, 3);
  doc.setRegistrationMark(0, {150, 200});
  doc.setRegistrationMark(2, {152, 202});
  // The press lands on both marks and on the oval at (150, 200). The grab takes mark index 2,
  // reported as item -3.
  ui.leftPress({150, 200}, {});
  ASSERT_TRUE(ui.grab());
  EXPECT_EQ(ui.grab()->item, -3);  // the later mark wins
  // The mark keeps its offset from the press: (152 + 10, 202 + 50) = (162, 252). Mark 0 and the
  // oval stay where they were.
  ui.leftRelease({160, 250});
  EXPECT_EQ(doc.registrationMark(2), (Point{162, 252}));
  EXPECT_EQ(doc.registrationMark(0), (Point{150, 200}));
  EXPECT_EQ(doc.marks()[1].x, 150);

  // A click one radius away from a mark's centre misses it.
  doc.setRegistrationMark(0, {1000, 1000});
  ui.leftPress({1000, 1000 + doc.markRadius()}, {});
  EXPECT_FALSE(ui.grab());
  // With nothing grabbed, the press falls through to question entry, as state 2 shows.
  EXPECT_EQ(ui.state(), 2);
}

TEST_F(InteractionTest, ShiftRemovesAndCtrlExtendsAQuestionsLastOval) {
  addRows(2, 3);                              // ovals x = 100, 150, 200 on rows 200 and 300
  click({150, 200}, Modifiers{true, false});  // a middle choice stays
  EXPECT_EQ(xsOf(0), (std::vector<int>{100, 150, 200}));
  // Shift on a question's last choice removes it, so six ovals become five.
  click({200, 200}, Modifiers{true, false});
  EXPECT_EQ(xsOf(0), (std::vector<int>{100, 150}));
  EXPECT_EQ(doc.marks().size(), 5u);

  // Question 0's last choice is now at x 150. Ctrl on it inserts a new oval 36 further on, at x
  // 186, as choice 2. The new oval goes right after its own question's ovals, at index 2.
  click({150, 200}, Modifiers{false, true});
  ASSERT_EQ(doc.marks().size(), 6u);
  EXPECT_EQ(doc.marks()[2], (MarkRecord{186, 200, 0, 2, 0}));  // after it, one oval width on
  click({100, 300}, Modifiers{false, true});                   // not the last choice
  EXPECT_EQ(doc.marks().size(), 6u);
}

}  // namespace
}  // namespace omr::editor
