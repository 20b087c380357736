// The converter options of return images, compared as whole texts: the pieces in their order,
// quoting, negative positions, side filtering, and where the settings and the layout place the
// total.

#include <gtest/gtest.h>

#include "omr/platform/Process.h"
#include "omr/reader/FeedbackScorePos.h"
#include "omr/reader/ImageToolCommands.h"
#include "omr/reader/ReturnImageOptions.h"
#include "omr/reader/SettingNames.h"
#include "omr/testing/TempDir.h"

namespace omr::reader {
namespace {

// The pen with point size 60, which every input with scanDpi at most kFineScanDpi gets.
constexpr std::string_view kPen =
    " -stroke red -strokewidth 2 -font MS-Mincho-&-MS-PMincho -pointsize 60 -type TrueColor ";

ReturnImageStyle everythingDrawn() {
  ReturnImageStyle style;
  style.drawMarks = true;
  style.drawAnswers = true;
  style.drawTotal = true;
  return style;
}

// Question 0 well inside the sheet, question 1 close to the left edge, question 2 without a
// mark entry; two image areas.
ReturnImageInputs smallLayout() {
  ReturnImageInputs inputs;
  // Mark entries give the question first and x, y third and fourth. Question 0 has two entries,
  // and only the first found is drawn at (395, 468).
  inputs.marks = {{0, 0, 395, 468, 0}, {0, 1, 413, 468, 0}, {1, 0, 100, 498, 0}};
  // Each area is its number followed by four corner points. Only the first corner places the text.
  inputs.imageAreas = {{0, {82, 371, 455, 371, 455, 425, 82, 425}},
                       {1, {47, 738, 779, 738, 779, 824, 47, 824}}};
  // Blanks are dropped from keys, so " A B" is drawn as "AB".
  inputs.answerKeys = {" A B", "1", "2"};
  return inputs;
}

SheetScore sampleScore() {
  SheetScore score;
  score.correct = {0};
  score.wrong = {1};
  score.partial = {2};
  score.digitalScores = {"7", " 3 "};
  score.total = 55;
  return score;
}

TEST(ReturnImageOptions, OneSidedSheetDrawsEveryPieceInOrder) {
  const ReturnImageOptions options(everythingDrawn(), smallLayout());
  // Question 0 sits at 395 - 150 = 245, 468 + 25 = 493. Question 1 at x 100 gives -50, written
  // "+-50". Question 2 has no mark entry and draws nothing. Area 1 gives 47 - 20 = 27, 738 + 65 =
  // 803, and keeps its blanks. The total takes the style's defaults.
  EXPECT_EQ(options.forImage(sampleScore(), false, ImageSide::OneSided),
            std::string(kPen) +
                "-annotate +245+493 \"○AB\" -annotate +-50+523 \"×1\" "
                "-annotate +62+436 \"7\" -annotate +27+803 \" 3 \" "
                "-pointsize 70 -annotate +100+125 55点  -resize 30%  ");
}

TEST(ReturnImageOptions, TheWholeCommandLineKeepsEveryTextOneArgument) {
  ReturnImageInputs inputs = smallLayout();
  inputs.answerKeys[0] = "a\"b %w";
  SheetScore score = sampleScore();
  // Texts the converter or a shell could treat specially.
  score.digitalScores = {"@/etc/passwd", "$(x);y"};
  const std::string options =
      ReturnImageOptions(everythingDrawn(), inputs).forImage(score, false, ImageSide::OneSided);
  const std::string command =
      ImageToolCommands({}).converterWithOptions(options, "/s/答案 1.jpg", "/o/答案 1.jpg");
  EXPECT_EQ(command, "convert " + std::string(kPen) +
                         "-annotate +245+493 \"○a\\\"b%%w\" -annotate +-50+523 \"×1\" "
                         "-annotate +62+436 \"\\@/etc/passwd\" -annotate +27+803 \"$(x);y\" "
                         "-pointsize 70 -annotate +100+125 55点  -resize 30%  "
                         "\"/s/答案 1.jpg\" \"/o/答案 1.jpg\"");
  // Splitting the command shows every drawn text still arrives as one argument, the quotes and
  // escapes having done their work.
  const auto arguments = platform::splitCommandLine(command);
  // clang-format off
  const std::vector<std::string> expected = {
      "convert", "-stroke", "red", "-strokewidth", "2", "-font", "MS-Mincho-&-MS-PMincho",
      "-pointsize", "60", "-type", "TrueColor", "-annotate", "+245+493", "○a\"b%%w", "-annotate",
      "+-50+523", "×1", "-annotate", "+62+436", "\\@/etc/passwd", "-annotate", "+27+803",
      "$(x);y", "-pointsize", "70", "-annotate", "+100+125", "55点", "-resize", "30%",
      "/s/答案 1.jpg", "/o/答案 1.jpg"};
  // clang-format on
  EXPECT_EQ(arguments, expected);
}

TEST(ReturnImageOptions, RotationFineScansLayoutPositionAndEmptyTexts) {
  // With every draw flag off, each mark still yields an annotation with an empty text. The scale
  // 45.9 is truncated to 45.
  ReturnImageStyle style;  // no mark, no answer, no total
  style.scalePercent = 45.9;
  ReturnImageInputs inputs = smallLayout();
  // Above kFineScanDpi, so the pen's point size becomes 45.
  inputs.scanDpi = 400;
  // A layout position overrides the settings' 100, 125.
  inputs.scorePos = {631, 445};
  SheetScore score = sampleScore();
  score.digitalScores.clear();
  EXPECT_EQ(ReturnImageOptions(style, inputs).forImage(score, true, ImageSide::OneSided),
            " -rotate +180  -stroke red -strokewidth 2 -font MS-Mincho-&-MS-PMincho "
            "-pointsize 45 -type TrueColor -annotate +245+493 \"\" -annotate +-50+523 \"\"  "
            "-resize 45%  ");

  style.drawTotal = true;
  style.totalSize = 55;
  EXPECT_NE(ReturnImageOptions(style, inputs)
                .forImage(score, false, ImageSide::OneSided)
                .find("-pointsize 55 -annotate +631+445 55点  -resize 45%  "),
            std::string::npos);
  // isSet needs both coordinates, so the settings' position is used.
  inputs.scorePos = {631, std::nullopt};  // half a position counts as none
  EXPECT_NE(ReturnImageOptions(style, inputs)
                .forImage(score, false, ImageSide::OneSided)
                .find("-annotate +100+125 55点"),
            std::string::npos);
}

TEST(ReturnImageOptions, TwoSidedImagesGetTheirOwnQuestionsAndAreas) {
  ReturnImageInputs inputs = smallLayout();
  // Question index 0 becomes number 1, and 1 <= 1 puts it on the front. Index 1 becomes 2, which
  // goes on the back.
  inputs.frontQuestionCount = 1;   // question 1 (index 0) on the front, the rest on the back
  inputs.frontImageAreaCount = 1;  // area 0 on the front
  const ReturnImageOptions options(everythingDrawn(), inputs);
  const std::string total = "-pointsize 70 -annotate +100+125 55点  -resize 30%  ";
  EXPECT_EQ(options.forImage(sampleScore(), false, ImageSide::Front),
            std::string(kPen) + "-annotate +245+493 \"○AB\" -annotate +62+436 \"7\" " + total);
  EXPECT_EQ(options.forImage(sampleScore(), false, ImageSide::Back),
            std::string(kPen) + "-annotate +-50+523 \"×1\" -annotate +27+803 \" 3 \" " + total);

  // The boundaries themselves: question number = count is front, area number = count is back.
  EXPECT_NE(options.markPiece(ImageSide::Front, "", "○", 1, 0, 0), "");
  // Number 1 equals frontQuestionCount, so it is front only.
  EXPECT_EQ(options.markPiece(ImageSide::Back, "", "○", 1, 0, 0), "");
  // Area 1 is not below frontImageAreaCount 1, so it belongs to the back.
  EXPECT_EQ(options.digitalPiece(ImageSide::Front, "", 1, 0, 0), "");
  EXPECT_NE(options.digitalPiece(ImageSide::Back, "", 1, 0, 0), "");
}

// Keys too long for a string's inline buffer live on the heap: each must reach the text whole,
// and a question beyond the key row draws its mark alone.
TEST(ReturnImageOptions, LongAnswerKeysArriveWhole) {
  ReturnImageInputs inputs = smallLayout();
  inputs.answerKeys = {"ア イ ウ エ オ カ", "1 2 3 4 5 6 7 8 9 10 11 12"};
  // Question 5 has a mark entry but no key, so its mark is drawn alone at 200 - 150 = 50, 600 + 25
  // = 625.
  inputs.marks.push_back({5, 0, 200, 600, 0});
  SheetScore score;
  score.correct = {0, 1, 5};
  const std::string options =
      ReturnImageOptions(everythingDrawn(), inputs).forImage(score, false, ImageSide::OneSided);
  EXPECT_NE(options.find("-annotate +245+493 \"○アイウエオカ\" -annotate +-50+523 "
                         "\"○123456789101112\" -annotate +50+625 \"○\" "),
            std::string::npos)
      << options;
}

TEST(ReturnImageOptions, AnswerKeysComeFromTheKeyRow) {
  // Column 0 holds the row's label and is skipped. The unset column 2 gives an empty key.
  TextGrid grid(5, 4);
  grid.setText(kAnswerKeyRow, 1, "A");
  grid.setText(kAnswerKeyRow, 3, "1 3");
  EXPECT_EQ(answerKeysOf(grid), (std::vector<std::string>{"A", "", "1 3"}));
}

TEST(FeedbackScorePosTest, ReadsTheFirstTwoEntriesOfTheSection) {
  const std::pair<std::string, FeedbackScorePos> cases[] = {
      {"[FEEDBACK]\r\nSCORE_X=631\r\nSCORE_Y=375\r\n", {631, 445}},
      {"[MARK]\nMARK0=0,0,1,1,0\n", {}},                       // no section
      {"[FEEDBACK]\n\n\n[OTHER]\nSCORE_X=1\n", {}},            // placed nowhere
      {"[feedback]\nSCORE_X = -5\nSCORE_Y=-80\n", {-5, -10}},  // names without case
      {"[FEEDBACK]\nSCORE_Y=375\nSCORE_X=631\n", {}},          // not in the written order
      {"[FEEDBACK]\nSCORE_X=abc\nSCORE_Y=10\n", {std::nullopt, 80}},
      {"[FEEDBACK]\nSCORE_X=7\n", {7, std::nullopt}},
      {"[FEEDBACK]\nSCORE_X=1\nSCORE_Y=2147483647\n", {1, std::nullopt}},
  };
  omr::testing::TempDir dir;
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(ReadFeedbackScorePos(dir.write("layout.ini", text)), expected) << text;
  }
  // A missing file gives a position with neither coordinate set.
  EXPECT_EQ(ReadFeedbackScorePos(dir / "missing.ini"), FeedbackScorePos{});
}

TEST(ReturnImageStyleTest, UnusableTextsTakeThePanelsStartingValues) {
  Settings settings;
  settings.setChecked(setting::kChkFeedbackMaruBatsu, true);
  settings.setText(setting::kTxtFeedbackScoreX, "abc");
  settings.setText(setting::kTxtFeedbackScoreY, "");
  // Blanks inside the digits make the text unusable.
  settings.setText(setting::kTxtFeedbackScoreSize, "1 0");
  settings.setText(setting::kTxtFeedbackResize, "");
  ReturnImageStyle expected;
  expected.drawMarks = true;
  // 300 dpi is not above kFineScanDpi, so it keeps the plain defaults.
  EXPECT_EQ(returnImageStyle(settings, 300), expected);
  expected.totalY = 220;
  expected.totalSize = 55;
  EXPECT_EQ(returnImageStyle(settings, 301), expected);

  settings.setChecked(setting::kChkFeedbackAnswer, true);
  settings.setChecked(setting::kChkFeedbackScore, true);
  settings.setText(setting::kTxtFeedbackScoreX, " -20 ");
  settings.setText(setting::kTxtFeedbackScoreY, "300");
  settings.setText(setting::kTxtFeedbackScoreSize, "40");
  // The resize text is read by scalePercentOf, which accepts a fraction and a percent sign.
  settings.setText(setting::kTxtFeedbackResize, "12.5%");
  const ReturnImageStyle style = returnImageStyle(settings, 600);
  // Fields in declaration order: the three draw flags, the total's x, y and size, then the scale.
  EXPECT_EQ(style, (ReturnImageStyle{true, true, true, -20, 300, 40, 12.5}));
  settings.setText(setting::kTxtFeedbackResize, "99999999999");
  // Clamped to kScaleLimitPercent.
  EXPECT_EQ(returnImageStyle(settings, 600).scalePercent, 100000);
}

}  // namespace
}  // namespace omr::reader
