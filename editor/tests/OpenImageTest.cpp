// Opening a sample image: sizes from its resolution, the note for low resolutions, failures,
// and what opening clears; and how a file name is classified.

#include <gtest/gtest.h>

#include <optional>

#include "omr/testing/TempDir.h"
#include "omr/editor/LayoutDocument.h"
#include "omr/editor/OpenClassification.h"
#include "omr/imaging/Encode.h"
#include "omr/imaging/TiffEncode.h"

namespace omr::editor {
namespace {

using omr::testing::TempDir;

// A 40 by 30 all-white page; each test writes it in the format under test.
imaging::RgbImage whitePage() { return imaging::RgbImage(40, 30, 255); }

// One file to write and open: the resolution written into it, the sizes the document should
// derive, the resolution it should report, and the note expected, if any.
struct SizeCase {
  const char* name;
  int dpiX;
  int dpiY;
  int ovalWidth;
  int ovalHeight;
  int radius;
  int writtenDpiX;
  int writtenDpiY;
  std::optional<std::string> note;
};

class OpenImageSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(OpenImageSizes, FollowTheResolution) {
  const SizeCase& c = GetParam();
  TempDir dir;
  const auto file = dir / c.name;
  const std::string name = c.name;
  // The writer is chosen by the name's ending. The GIF writer takes no resolution, and any other
  // ending, .JPEG included, is written as JPEG.
  if (name.ends_with(".bmp")) {
    ASSERT_TRUE(imaging::writeBmp(file, whitePage().view(), c.dpiX, c.dpiY).ok());
  } else if (name.ends_with(".png")) {
    ASSERT_TRUE(imaging::writePng(file, whitePage().view(), c.dpiX, c.dpiY).ok());
  } else if (name.ends_with(".gif")) {
    ASSERT_TRUE(imaging::writeGif(file, whitePage().view()).ok());
  } else if (name.ends_with(".tif")) {
    const auto white = whitePage();  // the view must not outlive its image
    const imaging::RgbView page[] = {white.view()};
    ASSERT_TRUE(imaging::writeTiffPages(file, page, imaging::TiffCoding::BilevelG4, c.dpiX, c.dpiY).ok());
  } else {
    ASSERT_TRUE(imaging::writeJpeg(file, whitePage().view(), 90, c.dpiX, c.dpiY).ok());
  }
  LayoutDocument doc;
  const auto opened = doc.openImage(file);
  ASSERT_TRUE(opened.ok()) << opened.error().message;
  // At 300 dpi the sizes are 36, 66 and 14. At 200 dpi they scale by 200 / 300 to 24, 44 and 9.33,
  // with the fraction dropped. Width follows the horizontal resolution and height the vertical
  // one, so 150 by 300 gives 18 by 66.
  EXPECT_EQ(doc.ovalWidth(), c.ovalWidth);
  EXPECT_EQ(doc.ovalHeight(), c.ovalHeight);
  EXPECT_EQ(doc.markRadius(), c.radius);
  EXPECT_EQ(doc.dpiX(), c.writtenDpiX);
  EXPECT_EQ(doc.dpiY(), c.writtenDpiY);
  // A low resolution brings a note captioned 注意 rather than an error, and the open still succeeds.
  if (c.note) {
    ASSERT_TRUE(opened->resolutionNote.has_value());
    EXPECT_EQ(opened->resolutionNote->text, *c.note);
    EXPECT_EQ(opened->resolutionNote->caption, "注意");
  } else {
    EXPECT_FALSE(opened->resolutionNote.has_value());
  }
  EXPECT_TRUE(doc.hasImage());
  EXPECT_EQ(doc.picture().width(), 40);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenImageSizes,
    ::testing::Values(
        SizeCase{"a.jpg", 200, 200, 24, 44, 9, 200, 200, "入力画像のスキャン解像度は200dpiです。"},
        SizeCase{"b.jpg", 400, 400, 48, 88, 18, 400, 400, std::nullopt},
        SizeCase{"c.JPEG", 300, 300, 36, 66, 14, 300, 300, std::nullopt},
        // The note looks at the horizontal resolution only.
        SizeCase{"d.jpg", 300, 150, 36, 33, 10, 300, 150, std::nullopt},
        SizeCase{"e.jpg", 150, 300, 18, 66, 10, 150, 300, "入力画像のスキャン解像度は150dpiです。"},
        // An aspect-ratio density keeps the default sizes but is still the written DPI.
        SizeCase{"f.jpg", 1, 1, 36, 66, 14, 1, 1, std::nullopt},
        // Only JPEG names are looked at for a resolution.
        SizeCase{"g.bmp", 200, 200, 36, 66, 14, -1, -1, std::nullopt},
        // A PNG's pHYs resolution counts like a JFIF density; without one it is unknown.
        SizeCase{"h.png", 200, 200, 24, 44, 9, 200, 200, "入力画像のスキャン解像度は200dpiです。"},
        SizeCase{"i.png", 400, 400, 48, 88, 18, 400, 400, std::nullopt},
        SizeCase{"j.png", 0, 0, 36, 66, 14, -1, -1, std::nullopt},
        // GIF has no resolution.
        SizeCase{"k.gif", 300, 300, 36, 66, 14, -1, -1, std::nullopt},
        // A TIFF's resolution counts like a PNG's.
        SizeCase{"l.tif", 200, 200, 24, 44, 9, 200, 200, "入力画像のスキャン解像度は200dpiです。"}),
    [](const ::testing::TestParamInfo<SizeCase>& testCase) {
      // Each case is named by the first letter of its file name, so those letters must stay
      // unique.
      return std::string(1, testCase.param.name[0]);
    });

// A BMP written without a resolution is saved with DPI -1.
TEST(OpenImage, BmpWritesUnknownResolution) {
  TempDir dir;
  ASSERT_TRUE(imaging::writeBmp(dir / "s.bmp", whitePage().view()).ok());
  LayoutDocument doc;
  ASSERT_TRUE(doc.openImage(dir / "s.bmp").ok());
  EXPECT_NE(doc.layoutText().find("DPI_X=-1\nDPI_Y=-1\n"), std::string::npos);
}

TEST(OpenImage, FailureLeavesTheDocumentAsItWas) {
  TempDir dir;
  ASSERT_TRUE(imaging::writeJpeg(dir / "good.jpg", whitePage().view(), 90, 200, 200).ok());
  LayoutDocument doc;
  ASSERT_TRUE(doc.openImage(dir / "good.jpg").ok());
  doc.setRegistrationMark(0, {10, 20});
  doc.addQuestionWithPitch({5, 5}, {10, 0}, 3, 0);
  const std::string before = doc.layoutText();

  // An unreadable file and a missing one both fail with the same message, and neither changes the
  // layout text or the image path.
  for (const auto& bad : {dir.write("bad.jpg", "not an image at all"), dir / "missing.bmp"}) {
    const auto opened = doc.openImage(bad);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().message, "画像ファイルの読み込みに失敗しました。");
    EXPECT_EQ(doc.layoutText(), before);
    EXPECT_EQ(doc.imagePath(), dir / "good.jpg");
  }
}

TEST(OpenImage, ClearsTheLayoutButKeepsAreasAndScore) {
  TempDir dir;
  ASSERT_TRUE(imaging::writePng(dir / "p.png", whitePage().view()).ok());
  LayoutDocument doc;
  for (int i = 0; i < 3; ++i) doc.setRegistrationMark(i, {10 + i, 20 + i});
  doc.addQuestionWithPitch({5, 5}, {10, 0}, 1, 0);  // one oval: multi-answer
  doc.addImageArea(ImageArea{{Point{1, 2}, Point{3, 4}, Point{5, 6}, Point{7, 8}}});
  doc.setScorePosition({30, 40});
  ASSERT_EQ(doc.multiAnswerQuestions().size(), 1u);

  // Opening clears marks, questions, registration marks, multi-answer flags and the redo list, and
  // resets the modified flag. Image areas and the score position survive.
  ASSERT_TRUE(doc.openImage(dir / "p.png").ok());
  EXPECT_TRUE(doc.marks().empty());
  EXPECT_EQ(doc.questionCount(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(doc.registrationMark(i), (Point{-1, -1}));
  EXPECT_FALSE(doc.isMultiAnswer(0));
  EXPECT_EQ(doc.imageAreas().size(), 1u);
  EXPECT_EQ(doc.scorePosition(), (Point{30, 40}));
  EXPECT_FALSE(doc.isModified());
  EXPECT_FALSE(doc.redoQuestion());
}

TEST(ClassifyOpen, ByTheEndingOfTheName) {
  struct Case {
    const char* name;
    OpenKind kind;
    std::optional<UserMessage> message;
  };
  const UserMessage pdf{
      "PDFファイルは、読取りプログラムの「PDF→JPG」ボタンでJPEG画像に変換してから読み込んでください"
      "。",
      "エラー"};
  const UserMessage other{"画像ファイルまたはマーク情報ファイルを入力してください。", "注意"};
  // The ending after the last dot decides, in any letter case: a bare "jpg" with no dot, or .zip
  // after .jpg, is Other. Only PDF and Other carry a message, with the captions エラー and 注意.
  const Case cases[] = {
      {"scan.jpg", OpenKind::Image, std::nullopt}, {"SCAN.JPEG", OpenKind::Image, std::nullopt},
      {"a.Bmp", OpenKind::Image, std::nullopt},    {"a.gif", OpenKind::Image, std::nullopt},
      {"a.tif", OpenKind::Image, std::nullopt},    {"a.TIFF", OpenKind::Image, std::nullopt},
      {"a.png", OpenKind::Image, std::nullopt},    {"マーク.INI", OpenKind::Layout, std::nullopt},
      {"answers.pdf", OpenKind::Pdf, pdf},         {"answers.PDF", OpenKind::Pdf, pdf},
      {"notes.txt", OpenKind::Other, other},       {"jpg", OpenKind::Other, other},
      {"archive.jpg.zip", OpenKind::Other, other},
  };
  for (const Case& c : cases) {
    const OpenClassification result = classifyOpen(std::filesystem::path("/some/dir") / c.name);
    EXPECT_EQ(result.kind, c.kind) << c.name;
    EXPECT_EQ(result.message, c.message) << c.name;
  }
}

}  // namespace
}  // namespace omr::editor
