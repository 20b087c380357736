// Importing a layout file and saving it again, checked through the engine's own reader.

#include <gtest/gtest.h>

#include "Layout.h"
#include "omr/testing/TempDir.h"
#include "omr/editor/LayoutDocument.h"
#include "omr/imaging/Encode.h"

namespace omr::editor {
namespace {

using omr::testing::TempDir;

// A layout written by hand: odd constants the editor replaces, entries out of order, a
// four-number entry, an entry after a gap, blank areas of text, a multi list with a blank.
constexpr const char* kHandWritten =
    "[ZEROMARK]\r\n"
    "ZEROMARK_RADIUS=20\r\nZEROMARK1_X=150\r\nZEROMARK1_Y=3000\r\nZEROMARK2_X=2200\r\n"
    "ZEROMARK2_Y=3010\r\nZEROMARK3_X=160\r\nZEROMARK3_Y=140\r\n"
    "ZEROMARK_COLOR_MIN=90\r\nZEROMARK_RATE=0.3\r\n"
    "[MARK]\r\n"
    "OVALMARK_WIDTH=30\r\nOVALMARK_HEIGHT=50\r\nOVALMARK_COLOR_MIN=60\r\nOVALMARK_COLOR_MAX=240\r\n"
    "OVALMARK_NOMARK_MIN=3.5\r\nOVALMARK_NOMARK_MIN_DOTS=20\r\nMULTI_MARKED_MULTIPLY=1.5\r\n"
    "MARK2=1,0,400,700,3\r\n"
    "MARK0=0,0,400,600,2\r\n"
    "MARK1=0,1,460,600,2\r\n"
    "MARK3=1,1,460,700\r\n"
    "MARK5=9,9,999,999,1\r\n"
    "[IMAGEAREA]\r\n"
    "IMAGEAREA0=10,20,300,22,302,400,12,398\r\n"
    "IMAGEAREA1=500,20,800,20,800,100,500,100\r\n"
    "[MULTI]\r\nQUESTIONS=1,,\r\n"
    "[SYSTEM]\r\nDPI_X=300\r\nDPI_Y=301\r\nDEBUG=C:\\debug.jpg\r\n"
    "[FEEDBACK]\r\nSCORE_X=1800\r\nSCORE_Y=250\r\n";

// Imports need an open image, so each test starts by opening a 30 by 20 white JPEG written at 200
// dpi.
class ImportSave : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(imaging::writeJpeg(m_dir / "sample.jpg", imaging::RgbImage(30, 20, 255).view(), 90,
                                   200, 200)
                    .ok());
    ASSERT_TRUE(m_doc.openImage(m_dir / "sample.jpg").ok());
  }

  TempDir m_dir;
  LayoutDocument m_doc;
};

TEST_F(ImportSave, RoundTripKeepsTheLayoutAndReplacesTheConstants) {
  // MARK5 comes after a gap following MARK3 and is not read, which leaves four ovals in two
  // questions.
  ASSERT_TRUE(m_doc.importLayout(m_dir.write("hand.ini", kHandWritten)).ok());
  EXPECT_EQ(m_doc.marks().size(), 4u);
  EXPECT_EQ(m_doc.questionCount(), 2);
  ASSERT_TRUE(m_doc.save(m_dir / "saved.ini").ok());

  const engine::Layout layout = engine::loadLayout(m_dir / "saved.ini");
  // Positions, radius and oval size come from the file; for example, OVALMARK_WIDTH 30 gives a
  // half-width of 15. The colour limits, rates and dot counts are the editor's own values, not the
  // file's.
  EXPECT_EQ(layout.zeroMarkRadius, 20);
  EXPECT_EQ(layout.zeroMarks[0], (engine::Point{150, 3000}));
  EXPECT_EQ(layout.zeroMarks[1], (engine::Point{2200, 3010}));
  EXPECT_EQ(layout.zeroMarks[2], (engine::Point{160, 140}));
  EXPECT_EQ(layout.zeroMarkColorMin, 150);
  EXPECT_DOUBLE_EQ(layout.zeroMarkRate, 0.5);
  EXPECT_EQ(layout.ovalHalfWidth, 15);
  EXPECT_EQ(layout.ovalHalfHeight, 25);
  EXPECT_EQ(layout.ovalColorMin, 120);
  EXPECT_EQ(layout.ovalColorMax, 200);
  EXPECT_DOUBLE_EQ(layout.nomarkMin, 2.0);
  EXPECT_EQ(layout.nomarkMinDots, 10);
  EXPECT_DOUBLE_EQ(layout.multiMarkedMultiply, 2.0);

  ASSERT_EQ(layout.questionCount, 2);
  ASSERT_EQ(layout.choiceCount, 2);
  EXPECT_EQ(layout.oval(0, 0), (engine::Point{400, 600}));
  EXPECT_EQ(layout.oval(0, 1), (engine::Point{460, 600}));
  EXPECT_EQ(layout.oval(1, 0), (engine::Point{400, 700}));
  EXPECT_EQ(layout.oval(1, 1), (engine::Point{460, 700}));
  // The four-number entry came last for question 1, so it decides kind 0.
  EXPECT_EQ(layout.kinds, (std::vector<int>{2, 0}));

  ASSERT_EQ(layout.imageAreas.size(), 2u);
  EXPECT_EQ(layout.imageAreas[1].corners[2], (engine::Point{800, 100}));
  // The blank entries in QUESTIONS=1,, are dropped, and the DEBUG path is written out empty.
  EXPECT_EQ(layout.multiQuestionsText, "1");
  EXPECT_EQ(layout.debugFileName, "");
  EXPECT_EQ(layout.dpiX, 300);
  EXPECT_EQ(layout.dpiY, 301);
  // layoutText uses bare line feeds, and the score from [FEEDBACK] is kept.
  EXPECT_NE(m_doc.layoutText().find("[FEEDBACK]\nSCORE_X=1800\nSCORE_Y=250\n\n"),
            std::string::npos);
}

TEST_F(ImportSave, SavedFileImportsToTheSameText) {
  ASSERT_TRUE(m_doc.importLayout(m_dir.write("hand.ini", kHandWritten)).ok());
  // Saving and then importing again gives identical text, so a saved file does not change under a
  // further round trip.
  ASSERT_TRUE(m_doc.save(m_dir / "first.ini").ok());
  LayoutDocument again;
  ASSERT_TRUE(again.openImage(m_dir / "sample.jpg").ok());
  ASSERT_TRUE(again.importLayout(m_dir / "first.ini").ok());
  EXPECT_EQ(again.layoutText(), m_doc.layoutText());
}

TEST_F(ImportSave, MissingKeysTakeTheFormatDefaults) {
  // The image opened in SetUp set 200 dpi sizes. An import with no keys still resets them to the
  // format defaults: radius 14, oval 36 by 66 and unknown resolution.
  ASSERT_TRUE(m_doc.importLayout(m_dir.write("empty.ini", "; nothing\r\n")).ok());
  EXPECT_EQ(m_doc.registrationMark(0), (Point{272, 3257}));
  EXPECT_EQ(m_doc.registrationMark(1), (Point{2334, 3245}));
  EXPECT_EQ(m_doc.registrationMark(2), (Point{-1, -1}));
  EXPECT_EQ(m_doc.markRadius(), 14);
  EXPECT_EQ(m_doc.ovalWidth(), 36);
  EXPECT_EQ(m_doc.ovalHeight(), 66);
  EXPECT_EQ(m_doc.dpiX(), -1);
  EXPECT_EQ(m_doc.scorePosition(), (Point{-1, -1}));
  EXPECT_TRUE(m_doc.marks().empty());
  EXPECT_TRUE(m_doc.imageAreas().empty());
}

TEST_F(ImportSave, ReplacesMultiFlagsAndAreasOfTheDocument) {
  // A one-oval question is multi-answer, so question 0 is flagged before the import. The import
  // replaces the flags with the file's list {1}, and replaces the one empty area with the file's
  // two.
  m_doc.addQuestionWithPitch({1, 1}, {5, 0}, 1, 0);
  m_doc.addImageArea(ImageArea{});
  ASSERT_TRUE(m_doc.importLayout(m_dir.write("hand.ini", kHandWritten)).ok());
  EXPECT_EQ(m_doc.multiAnswerQuestions(), (std::vector<int>{1}));
  EXPECT_EQ(m_doc.imageAreas().size(), 2u);
}

// The next question continues from the last entry read, not from the largest question number;
// a question number at the int limit must not overflow the count.
TEST_F(ImportSave, QuestionCountFollowsTheLastEntryRead) {
  // Entries 0, 5 and 2 are read in number order, and the count is one past the last question read:
  // 2 + 1 = 3. A negative number gives 0, and values at or past the int limit stop at 2147483647
  // instead of wrapping.
  const std::pair<const char*, int> cases[] = {
      {"MARK0=0,0,1,1\r\nMARK1=5,0,1,1\r\nMARK2=2,0,1,1\r\n", 3},
      {"MARK0=-4,0,1,1\r\n", 0},
      {"MARK0=2147483646,0,1,1\r\n", 2147483647},
      {"MARK0=2147483647,0,1,1\r\n", 2147483647},
      {"MARK0=99999999999,0,1,1\r\n", 2147483647},
  };
  for (const auto& [entries, expected] : cases) {
    // Every case imports into the same document, so each import replaces the count rather than
    // adding to it.
    ASSERT_TRUE(m_doc.importLayoutBytes(std::string("[MARK]\r\n") + entries).ok());
    EXPECT_EQ(m_doc.questionCount(), expected) << entries;
  }
}

// More entries than the document holds: the first ones up to its capacity are taken.
TEST_F(ImportSave, ImportStopsAtTheDocumentsCapacity) {
  std::string text = "[MARK]\r\n";
  // One entry more than each limit is written, numbered from 0 up to the limit itself.
  for (int n = 0; n <= kMaxMarkRecords; ++n) text += "MARK" + std::to_string(n) + "=0,0,1,1,0\r\n";
  text += "[IMAGEAREA]\r\n";
  for (int n = 0; n <= kMaxImageAreas; ++n) {
    // Each area's first corner has its entry number as x, so the last kept area shows which
    // entries were taken.
    text += "IMAGEAREA" + std::to_string(n) + "=" + std::to_string(n) + ",0,1,0,1,1,0,1\r\n";
  }
  ASSERT_TRUE(m_doc.importLayoutBytes(text).ok());
  EXPECT_EQ(static_cast<int>(m_doc.marks().size()), kMaxMarkRecords);
  ASSERT_EQ(static_cast<int>(m_doc.imageAreas().size()), kMaxImageAreas);
  EXPECT_EQ(m_doc.imageAreas().back().corners[0], (Point{kMaxImageAreas - 1, 0}));
}

TEST(Import, NeedsAnOpenImage) {
  TempDir dir;
  LayoutDocument doc;
  // Without an open image the import fails and leaves the document alone. Registration mark 0
  // stays at the -1, -1 of a new document, not the format default of (272, 3257).
  const auto imported = doc.importLayout(dir.write("a.ini", kHandWritten));
  ASSERT_FALSE(imported.ok());
  EXPECT_EQ(imported.error().message, "先に画像ファイルを読み込んでください。");
  EXPECT_TRUE(doc.marks().empty());
  EXPECT_EQ(doc.registrationMark(0), (Point{-1, -1}));
}

}  // namespace
}  // namespace omr::editor
