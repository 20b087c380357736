// The exact text and bytes of a saved layout file.

#include <gtest/gtest.h>

#include <string>

#include "omr/testing/TempDir.h"
#include "omr/editor/LayoutDocument.h"

namespace omr::editor {
namespace {

using omr::testing::TempDir;

// The comment line in CP932: "; ＝の両側に空白を含まないように記述してください。"
const std::string kCommentCp932 =
    "; \x81\x81\x82\xcc\x97\xbc\x91\xa4\x82\xc9\x8b\xf3\x94\x92\x82\xf0\x8a\xdc\x82\xdc\x82\xc8"
    "\x82\xa2\x82\xe6\x82\xa4\x82\xc9\x8b\x4c\x8f\x71\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3"
    "\x82\xa2\x81\x42";

// Two questions of three choices, one of them multi-answer, a one-oval question of kind 2
// added as a raw record, and one image area.
LayoutDocument smallDocument() {
  LayoutDocument doc;
  doc.setMarkRadius(25);
  doc.setRegistrationMark(0, {200, 3300});
  doc.setRegistrationMark(1, {2280, 3305});
  doc.setOvalSize(36, 66);
  doc.setResolution(300, 300);
  // Ovals are placed at the pitch from the first point, at x 500, 570 and 640. The fourth argument
  // becomes each oval's kind: 0 here, and 6 for the next question.
  doc.addQuestionWithPitch({500, 600}, {70, 0}, 3, 0);
  doc.addQuestionWithPitch({500, 700}, {70, 0}, 3, 6);
  doc.setMultiAnswer(1, true);
  // The raw record is written as MARK6 with question 2, choice 0 and kind 2, after the six ovals
  // added by pitch.
  doc.addOval(MarkRecord{900, 800, 2, 0, 2});
  doc.addImageArea(ImageArea{{Point{10, 20}, Point{300, 22}, Point{302, 400}, Point{12, 398}}});
  return doc;
}

// Builds the file in line-feed form: the comment header, then every section followed by two blank
// lines. The rate has six decimals, and registration mark 3 is written as -1 when unset. The
// argument fills [FEEDBACK]; passing "\n" alone leaves one empty line there.
std::string expectedText(const std::string& feedback) {
  return ";\n;\n"
         "; ＝の両側に空白を含まないように記述してください。\n"
         ";\n;\n\n"
         "[ZEROMARK]\n"
         "ZEROMARK_RADIUS=25\nZEROMARK1_X=200\nZEROMARK1_Y=3300\nZEROMARK2_X=2280\n"
         "ZEROMARK2_Y=3305\nZEROMARK3_X=-1\nZEROMARK3_Y=-1\n"
         "ZEROMARK_COLOR_MIN=150\nZEROMARK_RATE=0.500000\n\n\n"
         "[MARK]\n"
         "OVALMARK_WIDTH=36\nOVALMARK_HEIGHT=66\nOVALMARK_COLOR_MIN=120\nOVALMARK_COLOR_MAX=200\n"
         "MARK0=0,0,500,600,0\nMARK1=0,1,570,600,0\nMARK2=0,2,640,600,0\n"
         "MARK3=1,0,500,700,6\nMARK4=1,1,570,700,6\nMARK5=1,2,640,700,6\n"
         "MARK6=2,0,900,800,2\n\n\n"
         "[IMAGEAREA]\n"
         "IMAGEAREA0=10,20,300,22,302,400,12,398\n\n\n"
         "[MULTI]\nQUESTIONS=1\n\n\n"
         "[SYSTEM]\nDPI_X=300\nDPI_Y=300\nDEBUG=\n\n\n"
         "[FEEDBACK]\n" +
         feedback + "\n";
}

// Puts a carriage return before every line feed, which gives the byte form of a saved file.
std::string withCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(LayoutText, WritesEveryKeyInOrderWithoutScore) {
  EXPECT_EQ(smallDocument().layoutText(), expectedText("\n"));
}

TEST(LayoutText, WritesTheScorePositionOnlyWhenBothCoordinatesArePlaced) {
  LayoutDocument doc = smallDocument();
  // A coordinate of 0 counts as placed, but -1 in either coordinate drops both lines.
  doc.setScorePosition({1500, 0});
  EXPECT_EQ(doc.layoutText(), expectedText("SCORE_X=1500\nSCORE_Y=0\n"));
  doc.setScorePosition({1500, -1});
  EXPECT_EQ(doc.layoutText(), expectedText("\n"));
}

TEST(LayoutText, EmptyDocumentHasEmptyListsAndUnknownResolution) {
  LayoutDocument doc;
  const std::string text = doc.layoutText();
  // With nothing added, the lists are empty, QUESTIONS= has no value, and both DPI values are -1
  // because no image was opened.
  EXPECT_NE(text.find("[MARK]\nOVALMARK_WIDTH=36\nOVALMARK_HEIGHT=66\nOVALMARK_COLOR_MIN=120\n"
                      "OVALMARK_COLOR_MAX=200\n\n\n[IMAGEAREA]\n\n\n[MULTI]\nQUESTIONS=\n\n\n"
                      "[SYSTEM]\nDPI_X=-1\nDPI_Y=-1\n"),
            std::string::npos)
      << text;
}

TEST(LayoutText, MultiAnswerFlagsAtOrBeyondTheQuestionCountAreNotWritten) {
  LayoutDocument doc = smallDocument();
  doc.setMultiAnswer(0, true);
  // The document has questions 0 to 2, the raw record counting as question 2, so the flag for
  // question 7 is left out.
  doc.setMultiAnswer(7, true);  // no such question
  EXPECT_NE(doc.layoutText().find("QUESTIONS=0,1\n"), std::string::npos);
}

TEST(LayoutSave, WritesCp932WithCrLfAndClearsModified) {
  TempDir dir;
  LayoutDocument doc = smallDocument();
  doc.setScorePosition({1500, 120});
  ASSERT_TRUE(doc.isModified());
  const auto file = dir / "layout.ini";
  ASSERT_TRUE(doc.save(file).ok());
  EXPECT_FALSE(doc.isModified());

  std::string expected = withCrLf(expectedText("SCORE_X=1500\nSCORE_Y=120\n"));
  const std::string commentUtf8 = "; ＝の両側に空白を含まないように記述してください。";
  // The saved file holds the comment line in CP932 rather than UTF-8, so the expected bytes swap
  // it in.
  expected.replace(expected.find(commentUtf8), commentUtf8.size(), kCommentCp932);
  EXPECT_EQ(TempDir::read(file), expected);
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(LayoutSave, ReplacesAnExistingFile) {
  TempDir dir;
  // A 100000-byte file is already in place. The result starts with the header and is under 2000
  // bytes, so the file was replaced rather than appended to or partly overwritten.
  const auto file = dir.write("layout.ini", std::string(100000, 'x'));
  LayoutDocument doc = smallDocument();
  ASSERT_TRUE(doc.save(file).ok());
  EXPECT_EQ(TempDir::read(file).substr(0, 4), ";\r\n;");
  EXPECT_LT(TempDir::read(file).size(), 2000u);
}

TEST(LayoutSave, RefusesWithoutRegistrationMarksOneAndTwoAndLeavesTheFileAlone) {
  struct Case {
    int mark;
    Point position;
  };
  // Any negative coordinate of mark 0 or mark 1 blocks saving, even when the other coordinate is
  // set. The file keeps its old content and the document stays modified.
  for (const Case c :
       {Case{0, {-1, -1}}, Case{0, {-1, 3300}}, Case{1, {2280, -1}}, Case{1, {-5, 100}}}) {
    TempDir dir;
    const auto file = dir.write("layout.ini", "old content");
    LayoutDocument doc = smallDocument();
    doc.setRegistrationMark(c.mark, c.position);
    const auto saved = doc.save(file);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().message, "基準点が設定されていません。");
    EXPECT_EQ(errorMessage(saved.error()).caption, "エラー");
    EXPECT_EQ(TempDir::read(file), "old content");
    EXPECT_TRUE(doc.isModified());
  }
}

TEST(LayoutSave, MarkThreeMayBeMissing) {
  TempDir dir;
  LayoutDocument doc = smallDocument();
  // Mark 3 (index 2) is never set in smallDocument, yet the save succeeds and writes it as -1.
  ASSERT_TRUE(doc.save(dir / "a.ini").ok());
  const std::string bytes = TempDir::read(dir / "a.ini");
  EXPECT_NE(bytes.find("ZEROMARK3_X=-1\r\nZEROMARK3_Y=-1\r\n"), std::string::npos);
}

TEST(LayoutSave, ReportsAFileThatCannotBeWritten) {
  TempDir dir;
  LayoutDocument doc = smallDocument();
  // A path inside a folder that does not exist cannot be written. The save reports failure and
  // keeps the modified flag.
  const auto saved = doc.save(dir / "no-such-folder" / "a.ini");
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().message, "保存に失敗しました。");
  EXPECT_TRUE(doc.isModified());
}

TEST(SuggestedFileName, DateRandomNumberAndImageName) {
  // The name joins the year's last two digits, then month and day at two digits each, then the
  // number padded to four digits. A non-empty image name, extension included, is appended after
  // another hyphen, before .ini.
  EXPECT_EQ(suggestedFileName({2025, 3, 7}, 42, ""), "マーク情報ファイル-250307-0042.ini");
  EXPECT_EQ(suggestedFileName({2031, 12, 31}, 9999, "scan 01.JPG"),
            "マーク情報ファイル-311231-9999-scan 01.JPG.ini");
}

}  // namespace
}  // namespace omr::editor
