// The designed sheet: its layout as the engine reads it, and room around the registration marks.

#include <gtest/gtest.h>

#include "Layout.h"
#include "omr/testing/TempDir.h"
#include "omr/sheetgen/Render.h"
#include "omr/sheetgen/SheetDesign.h"

namespace omr::sheetgen {
namespace {

using omr::testing::TempDir;

struct DesignCase {
  int dpi;
  int questions;
  int choices;
  std::vector<int> kinds;
  std::vector<int> multi;
  bool imageAreas;
};

class DesignReadBack : public ::testing::TestWithParam<DesignCase> {};

// The design's layout is saved to a file and loaded with the engine's own reader, so the
// comparisons cover what the engine actually sees, not the editor's in-memory copy.
TEST_P(DesignReadBack, EngineReadsTheLayoutAsDesigned) {
  const DesignCase& c = GetParam();
  SheetOptions options;
  options.dpi = c.dpi;
  options.questions = c.questions;
  options.choices = c.choices;
  options.kinds = c.kinds;
  options.multiAnswer = c.multi;
  options.imageAreas = c.imageAreas;
  auto design = designSheet(options);
  ASSERT_TRUE(design.ok()) << design.error().message;

  TempDir dir;
  ASSERT_TRUE(design->layout.save(dir / "layout.ini").ok());
  const engine::Layout layout = engine::loadLayout(dir / "layout.ini");
  EXPECT_EQ(layout.questionCount, c.questions);
  EXPECT_EQ(layout.choiceCount, c.choices);
  EXPECT_EQ(layout.dpiX, c.dpi);
  EXPECT_EQ(layout.dpiY, c.dpi);
  EXPECT_EQ(layout.zeroMarkRadius, design->markRadius);
  // The engine stores half sizes, and the integer halving drops the odd pixel of an odd width.
  EXPECT_EQ(layout.ovalHalfWidth, design->ovalWidth / 2);
  EXPECT_EQ(layout.ovalHalfHeight, design->ovalHeight / 2);
  for (int i = 0; i < 3; ++i) {
    const Point mark = design->registrationMarks[std::size_t(i)];
    EXPECT_EQ(layout.zeroMarks[std::size_t(i)], (engine::Point{mark.x, mark.y}));
  }
  // Mark 1 bottom left, mark 2 bottom right, mark 3 top left.
  EXPECT_EQ(layout.zeroMarks[0].y, layout.zeroMarks[1].y);
  EXPECT_LT(layout.zeroMarks[0].x, layout.zeroMarks[1].x);
  EXPECT_EQ(layout.zeroMarks[2].x, layout.zeroMarks[0].x);
  EXPECT_LT(layout.zeroMarks[2].y, layout.zeroMarks[0].y);

  for (int q = 0; q < c.questions; ++q) {
    EXPECT_EQ(layout.validChoiceCount(q), c.choices);
    // Kinds must come back in the same cyclic repetition that placeQuestions applies.
    EXPECT_EQ(layout.kinds[std::size_t(q)], c.kinds[std::size_t(q) % c.kinds.size()]);
    for (int ch = 0; ch < c.choices; ++ch) {
      const Point p = design->ovals[std::size_t(q)][std::size_t(ch)];
      ASSERT_EQ(layout.oval(q, ch), (engine::Point{p.x, p.y})) << q << "," << ch;
      // Every oval must lie wholly within the page width.
      ASSERT_GE(p.x - design->ovalWidth / 2, 0);
      ASSERT_LT(p.x + design->ovalWidth / 2, design->width);
    }
  }
  if (c.choices == 1) {
    // A one-oval question can only be read as a multi-answer question.
    EXPECT_EQ(layout.multiQuestions.size(), std::size_t(c.questions));
  } else {
    EXPECT_EQ(layout.multiQuestions, c.multi);
  }
  // Image areas come as a pair: the name box and the free-answer box.
  EXPECT_EQ(layout.imageAreas.size(), c.imageAreas ? 2u : 0u);
  EXPECT_GE(design->layout.scorePosition().x, 0);
}

// The cases span 150 to 600 dpi, cyclic and kana kinds, 26 choices, a multi-answer flag on the
// last of 100 questions, and one-choice questions.
INSTANTIATE_TEST_SUITE_P(Cases, DesignReadBack,
                         ::testing::Values(DesignCase{300, 50, 10, {0}, {}, false},
                                           DesignCase{300, 50, 10, {0, 2, 3, 8}, {2, 6}, true},
                                           DesignCase{200, 40, 5, {4, 5, 6, 7}, {0}, true},
                                           DesignCase{400, 100, 4, {1}, {99}, false},
                                           DesignCase{150, 12, 26, {2}, {}, true},
                                           DesignCase{600, 20, 1, {0}, {}, false}));

TEST(Design, RefusesWhatDoesNotFitOrMakesNoSense) {
  // Each case changes one option from the defaults and expects designSheet to fail. The last two
  // lines show that question index 49 is on the default sheet and 50 is not.
  const auto refused = [](auto change) {
    SheetOptions options;
    change(options);
    return !designSheet(options).ok();
  };
  EXPECT_TRUE(refused([](SheetOptions& o) { o.questions = 200; }));
  EXPECT_TRUE(refused([](SheetOptions& o) { o.choices = 40; }));
  EXPECT_TRUE(refused([](SheetOptions& o) { o.dpi = 50; }));
  EXPECT_TRUE(refused([](SheetOptions& o) { o.questions = 0; }));
  EXPECT_TRUE(refused([](SheetOptions& o) { o.kinds = {9}; }));
  EXPECT_TRUE(refused([](SheetOptions& o) { o.kinds = {}; }));
  EXPECT_TRUE(refused([](SheetOptions& o) { o.multiAnswer = {50}; }));
  EXPECT_FALSE(refused([](SheetOptions& o) { o.multiAnswer = {49}; }));
}

// Nothing but the disc may be dark within reach of the engine's widest search around a mark,
// nor around the top-right corner, where mark 1 of a turned sheet is looked for: otherwise a
// shifted or turned sheet would find a wrong mark instead of failing over to the next attempt.
TEST(Design, NothingDarkNearTheRegistrationMarks) {
  // 450 dpi is included because the engine's search windows double from that resolution on.
  for (const int dpi : {200, 300, 450}) {
    SheetOptions options;
    options.dpi = dpi;
    options.imageAreas = true;
    auto design = designSheet(options);
    ASSERT_TRUE(design.ok()) << design.error().message;
    const imaging::RgbImage page = renderSheet(*design, {}, RenderOptions{});
    const int doubling = dpi >= 450 ? 2 : 1;
    const int r = design->markRadius;
    // The horizontal reach is 75 px per doubling, and the vertical reach stacks the normal and
    // wide windows, as contentArea does.
    const int reachX = 75 * doubling + r, reachY = (125 + 62) * doubling + r;
    std::vector<Point> centres(design->registrationMarks.begin(), design->registrationMarks.end());
    // The fourth centre mirrors the top-left mark across the page width.
    centres.push_back({design->width - centres[2].x, centres[2].y});
    for (const Point c : centres) {
      int stray = 0;
      for (int y = std::max(0, c.y - reachY); y < std::min(page.height(), c.y + reachY); ++y) {
        for (int x = std::max(0, c.x - reachX); x < std::min(page.width(), c.x + reachX); ++x) {
          const int dx = x - c.x, dy = y - c.y;
          // The disc itself and a two-pixel ring around it are skipped, so only other printed
          // matter counts.
          if (dx * dx + dy * dy <= (r + 2) * (r + 2)) continue;
          // A red channel below 200 counts as dark, against the off-white paper at 250.
          if (page.pixel(x, y)[0] < 200) ++stray;
        }
      }
      EXPECT_EQ(stray, 0) << dpi << " dpi, around " << c.x << "," << c.y;
    }
  }
}

// The cases cover kind 0 counting from 1, kind 1 from 0, wrapping letters (27 gives "B"), index 10
// of the digits-then-letters alphabet giving "A", and kind 8 wrapping at 38.
TEST(Design, ChoiceLabelsFollowTheKindAlphabets) {
  struct Case {
    int kind, choice;
    const char* label;
  };
  for (const Case c :
       {Case{0, 0, "1"}, Case{0, 9, "10"}, Case{1, 0, "0"}, Case{2, 27, "B"}, Case{3, 2, "c"},
        Case{4, 3, "4"}, Case{5, 0, "1"}, Case{6, 10, "A"}, Case{7, 0, "-"}, Case{7, 1, "0"},
        Case{8, 1, "\x01"}, Case{8, 2, "0"}, Case{8, 38, "-"}}) {
    EXPECT_EQ(choiceLabel(c.kind, c.choice), c.label) << c.kind << "/" << c.choice;
  }
}

}  // namespace
}  // namespace omr::sheetgen
