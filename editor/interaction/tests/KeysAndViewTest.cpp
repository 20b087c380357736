// Keys, zoom, the status bar texts and what the view is asked to draw.

#include "InteractionFixture.h"
#include "omr/editor/ViewScale.h"

namespace omr::editor {
namespace {

// Each case sets the sizes and presses one key. Sizes never drop below 5: S at width 6 gives 5,
// and S at 5 stays at 5.
TEST_F(InteractionTest, SizeKeysStopAtFive) {
  struct Case {
    Key key;
    int width, height, radius;  // before
    int expected;               // the changed size after
  };
  for (const Case& c :
       {Case{Key::A, 36, 66, 14, 38}, Case{Key::S, 36, 66, 14, 34}, Case{Key::S, 6, 66, 14, 5},
        Case{Key::S, 5, 66, 14, 5}, Case{Key::W, 36, 66, 14, 68}, Case{Key::Z, 36, 6, 14, 5},
        Case{Key::Z, 36, 5, 14, 5}, Case{Key::D, 36, 66, 14, 15}, Case{Key::F, 36, 66, 6, 5},
        Case{Key::F, 36, 66, 5, 5}}) {
    doc.setOvalSize(c.width, c.height);
    doc.setMarkRadius(c.radius);
    ui.keyPress(c.key, {});
    const int changed = c.key == Key::A || c.key == Key::S   ? doc.ovalWidth()
                        : c.key == Key::W || c.key == Key::Z ? doc.ovalHeight()
                                                             : doc.markRadius();
    EXPECT_EQ(changed, c.expected)
        << static_cast<int>(c.key) << " from " << c.width << "x" << c.height << " r" << c.radius;
  }
}

TEST_F(InteractionTest, ArrowsMoveTheCursorAndShiftArrowsMoveEveryOval) {
  using K = CursorRequest::Kind;
  struct Case {
    Key key;
    Point by;
  };
  for (const Case& c :
       {Case{Key::PageUp, {0, -100}}, Case{Key::PageDown, {0, 100}}, Case{Key::Left, {-1, 0}},
        Case{Key::Right, {1, 0}}, Case{Key::Up, {0, -1}}, Case{Key::Down, {0, 1}}}) {
    // No document edit is involved. Each key only asks the view for a screen-pixel cursor move.
    const Reaction r = ui.keyPress(c.key, {});
    ASSERT_TRUE(r.cursor);
    EXPECT_EQ(*r.cursor, (CursorRequest{K::ByScreenPixels, c.by}));
  }

  // This makes ovals at (100,200), (150,200), (100,300) and (150,300). Two Shift+Left presses and
  // one Shift+Down move each oval by (-2,+1).
  addRows(2, 2);
  // Modifiers{true, false} is Shift, since Modifiers{false, true} is the Ctrl used for Ctrl+Z
  // elsewhere.
  for (Key key : {Key::Left, Key::Left, Key::Down}) ui.keyPress(key, Modifiers{true, false});
  EXPECT_EQ(doc.marks()[0], (MarkRecord{98, 201, 0, 0, 0}));
  EXPECT_EQ(doc.marks()[3], (MarkRecord{148, 301, 1, 1, 0}));
}

TEST_F(InteractionTest, ZoomStepsBetweenHundredAndFourHundred) {
  EXPECT_EQ(ui.zoom(), 100);
  ui.enlarge();
  EXPECT_EQ(ui.zoom(), 100);
  // Seven steps of 50 from 100 would reach 450, but the zoom stops at 400.
  for (int i = 0; i < 7; ++i) ui.shrink();
  EXPECT_EQ(ui.zoom(), 400);
  ui.enlarge();
  EXPECT_EQ(ui.zoom(), 350);
}

TEST(ViewScale, ConvertsBetweenViewAndImageWithIntegerArithmetic) {
  struct Case {
    Point client, scroll;
    int zoom;
    Point image;
    Point back;
  };
  // In the second case, (10+5) * 400 / 100 = 60 and (20+100) * 4 = 480. Going back, 60 * 100 / 400
  // - 5 = 10.
  for (const Case& c : {Case{{10, 20}, {0, 0}, 100, {10, 20}, {10, 20}},
                        Case{{10, 20}, {5, 100}, 400, {60, 480}, {10, 20}},
                        Case{{3, 7}, {0, 0}, 150, {4, 10}, {2, 6}}}) {
    EXPECT_EQ(imageFromView(c.client, c.scroll, c.zoom), c.image);
    EXPECT_EQ(viewFromImage(c.image, c.scroll, c.zoom), c.back);
  }
}

TEST_F(InteractionTest, PromptsNameTheNextClick) {
  ui.startRegistrationMarks(14);
  EXPECT_EQ(ui.prompt(), "1番目（通常右上）の基準点をｸﾘｯｸしてください。");
  click({10, 10});
  EXPECT_EQ(ui.prompt(), "2番目（通常右下）の基準点をｸﾘｯｸして下さい。");
  click({10, 500});
  EXPECT_EQ(ui.prompt(), "3番目（通常左下）の基準点をｸﾘｯｸして下さい。");

  ui.startImageArea();
  const std::vector<std::string> areaPrompts{"画像出力範囲の左上をｸﾘｯｸしてください。",
                                             "画像出力範囲の右下をｸﾘｯｸしてください。", "", ""};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ui.prompt(), areaPrompts[static_cast<std::size_t>(i)]);
    click({100 + 10 * i, 100 + 10 * (i % 2)});
  }
  ui.startMultiToggle();
  EXPECT_EQ(ui.prompt(), "単一選択/複数選択を切替える問題のﾏｰｸをｸﾘｯｸしてください");
}

TEST_F(InteractionTest, ThePositionLineShowsCursorPointsAndTilt) {
  enterQuestions(3);
  ui.mouseMove({12, 34});
  EXPECT_EQ(
      ui.statusText(),
      "1問目の1番目の選択肢をｸﾘｯｸしてください。(12,34)  始点=未設定  終点=未設定  傾斜=未設定");
  click({100, 200});
  ui.mouseMove({300, 205});
  EXPECT_EQ(ui.statusText(),
            "1問目の最後の選択肢をｸﾘｯｸしてください。(300,205)  始点=(100,200)  終点=未設定  "
            "傾斜=未設定");
  // The tilt is atan(10/200) for the pair (100,200) and (300,210).
  click({300, 210});
  EXPECT_EQ(ui.statusText(),
            "2問目の1番目の選択肢をｸﾘｯｸしてください。(300,210)  始点=(100,200)  "
            "終点=(300,210)  傾斜=0.049958 rad");
  // startImageArea keeps the points and the tilt. After two corners the prompt is empty, so the
  // line starts at the cursor.
  ui.startImageArea();
  click({5, 5});
  click({50, 5});
  EXPECT_EQ(ui.statusText(), "(50,5)  始点=(100,200)  終点=(300,210)  傾斜=0.049958 rad");
}

TEST_F(InteractionTest, OvalsAreLabelledInTheirKindsAlphabet) {
  struct Case {
    int kind, choice;
    std::string label;
  };
  // Kind 2 with choice 27 wraps round its alphabet to B. Kind 1 shows choice 0 as "0" and kind 0
  // shows it as "1".
  for (const Case& c : {Case{0, 0, "8,1"}, Case{1, 0, "8,0"}, Case{2, 27, "8,B"}, Case{3, 2, "8,c"},
                        Case{4, 45, "8,ｱ"}, Case{5, 1, "8,ﾛ"}, Case{6, 10, "8,A"},
                        Case{7, 0, "8,-"}, Case{8, 1, "8,±"}}) {
    LayoutDocument document;
    document.addOval(MarkRecord{300, 400, 7, c.choice, c.kind});
    LayoutInteraction view{document, answers};
    const DrawList drawing = view.drawList();
    ASSERT_EQ(drawing.ovals.size(), 1u);
    EXPECT_EQ(drawing.ovals[0].label, c.label) << c.kind << "/" << c.choice;
    // The anchor is x - width/2 + 3 with width 36.
    EXPECT_EQ(drawing.ovals[0].labelAnchor, (Point{300 - 18 + 3, 400}));
  }
}

TEST_F(InteractionTest, TheDrawListShowsTheLayoutAndTheClicksInProgress) {
  // This gives three ovals for question 0. A single click in one-choice mode then adds a fourth,
  // which is multi-answer.
  addRows(1, 3);
  enterQuestions(1);
  click({600, 100});
  doc.addImageArea(ImageArea{{Point{1, 2}, Point{3, 4}, Point{5, 6}, Point{7, 8}}});
  doc.setRegistrationMark(1, {2000, 3000});
  // A zero x keeps the score from being drawn.
  doc.setScorePosition({0, 50});

  DrawList drawing = ui.drawList();
  ASSERT_EQ(drawing.ovals.size(), 4u);
  EXPECT_EQ(drawing.ovals[0].fill, kSingleAnswerFill);
  EXPECT_EQ(drawing.ovals[3].fill, kMultiAnswerFill);
  EXPECT_EQ(drawing.ovals[3].width, 36);
  ASSERT_EQ(drawing.areas.size(), 1u);
  EXPECT_EQ(drawing.areas[0].number, "1");
  ASSERT_EQ(drawing.registrationMarks.size(), 1u);
  EXPECT_EQ(drawing.registrationMarks[0].centre, (Point{2000, 3000}));
  EXPECT_FALSE(drawing.score);  // a coordinate of 0 is not drawn
  EXPECT_TRUE(drawing.preview.empty());
  EXPECT_TRUE(drawing.rubberLines.empty());

  doc.setScorePosition({10, 50});
  enterQuestions(3, 2);
  // Two questions already exist, so the preview is numbered 3. The kind 2 third choice is C.
  click({100, 700});
  EXPECT_TRUE(ui.mouseMove({300, 720}).redraw);
  drawing = ui.drawList();
  ASSERT_TRUE(drawing.score);
  EXPECT_EQ(drawing.score->position, (Point{10, 50}));
  ASSERT_EQ(drawing.preview.size(), 3u);
  EXPECT_EQ(drawing.preview[1].centre, (Point{200, 710}));
  EXPECT_EQ(drawing.preview[2].label, "3,C");

  ui.startImageArea();
  // Two corners are placed and m_state is 3, so two rubber lines run to the cursor.
  click({10, 10});
  click({90, 10});
  ui.mouseMove({90, 80});
  drawing = ui.drawList();
  ASSERT_EQ(drawing.rubberLines.size(), 2u);
  EXPECT_EQ(drawing.rubberLines[1].from, (Point{90, 10}));
  EXPECT_EQ(drawing.rubberLines[1].to, (Point{90, 80}));
}

}  // namespace
}  // namespace omr::editor
