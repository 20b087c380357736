// Answer specs, the expected-answers file and the command line.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "omr/sheetgen/Answers.h"
#include "omr/sheetgen/CommandLine.h"

namespace omr::sheetgen {
namespace {

// Six questions of five choices on otherwise default options. EXPECT_TRUE is used because gtest's
// ASSERT macros need a function returning void.
SheetDesign smallDesign(std::vector<int> multi = {}) {
  SheetOptions options;
  options.questions = 6;
  options.choices = 5;
  options.multiAnswer = std::move(multi);
  auto design = designSheet(options);
  EXPECT_TRUE(design.ok());
  return std::move(design).value();
}

// Choices in the text are 1-based and stored 0-based, a choice without a style is Full, and the
// empty text means no strokes. For example "5,1:erased" becomes choice 4 Full and choice 0 Erased.
TEST(AnswerSpec, ParsesChoicesAndStyles) {
  struct Case {
    const char* text;
    std::vector<Stroke> strokes;
  };
  const Case cases[] = {
      {"3", {{2, FillStyle::Full}}},
      {"3:faint", {{2, FillStyle::Faint}}},
      {"2,5", {{1, FillStyle::Full}, {4, FillStyle::Full}}},
      {"5,1:erased", {{4, FillStyle::Full}, {0, FillStyle::Erased}}},
      {"1:partial,2:stray", {{0, FillStyle::Partial}, {1, FillStyle::Stray}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const auto spec = parseAnswerSpec(c.text, 5);
    ASSERT_TRUE(spec.ok()) << c.text;
    EXPECT_EQ(spec->strokes, c.strokes) << c.text;
  }
  // The rejected specs are: 0 and 6 are outside five choices, "x" is not a number, "smudge" is not
  // a style, and a trailing comma or an empty style is refused.
  for (const char* bad : {"0", "6", "x", "3:smudge", "3,", "3:"}) {
    EXPECT_FALSE(parseAnswerSpec(bad, 5).ok()) << bad;
  }
}

// Question 5 (index 4) is multi-answer, so its two full marks read as "multi", while the same pair
// on question 4 reads as "double". The faint-plus-erased question still expects choice 1, and a
// lone stray mark gives -1.
TEST(ExpectedAnswers, OneLinePerQuestion) {
  const SheetDesign design = smallDesign({4});
  const std::vector<AnswerSpec> answers = {
      {},
      {{{2, FillStyle::Full}}},
      {{{0, FillStyle::Faint}, {3, FillStyle::Erased}}},
      {{{1, FillStyle::Full}, {4, FillStyle::Partial}}},
      {{{0, FillStyle::Full}, {2, FillStyle::Full}}},
      {{{3, FillStyle::Stray}}},
  };
  EXPECT_EQ(expectedText(design, answers),
            "# question expected-choice summary strokes (1-based; -1 = no single answer)\n"
            "1 -1 blank -\n"
            "2 3 full 3:full\n"
            "3 1 faint+erased 1:faint,4:erased\n"
            "4 -1 double 2:full,5:partial\n"
            "5 -1 multi 1:full,3:full\n"
            "6 -1 stray 4:stray\n");
}

// Questions 5 and 6 are 0-based multi-answer questions and may carry one to three full strokes.
// Every other question carries exactly one, and over 58 such questions all six choices must
// appear.
TEST(RandomAnswers, SameSeedSameAnswersAndCleanMeansOneFullMark) {
  SheetOptions options;
  options.questions = 60;
  options.choices = 6;
  options.multiAnswer = {5, 6};
  const SheetDesign design = std::move(designSheet(options)).value();
  const auto clean = randomAnswers(design, AnswerMix::Clean, 11);
  EXPECT_EQ(clean, randomAnswers(design, AnswerMix::Clean, 11));
  EXPECT_NE(clean, randomAnswers(design, AnswerMix::Clean, 12));
  std::set<int> choicesSeen;
  for (int q = 0; q < 60; ++q) {
    const auto& strokes = clean[std::size_t(q)].strokes;
    for (const Stroke& s : strokes) EXPECT_EQ(s.style, FillStyle::Full);
    if (q == 5 || q == 6) {
      EXPECT_GE(strokes.size(), 1u);
      EXPECT_LE(strokes.size(), 3u);
      continue;
    }
    ASSERT_EQ(strokes.size(), 1u);
    choicesSeen.insert(strokes[0].choice);
  }
  EXPECT_EQ(choicesSeen, (std::set<int>{0, 1, 2, 3, 4, 5}));

  // The Blank mix must leave every question without strokes.
  const auto blank = randomAnswers(design, AnswerMix::Blank, 11);
  EXPECT_TRUE(std::all_of(blank.begin(), blank.end(),
                          [](const AnswerSpec& a) { return a.strokes.empty(); }));
  // Mixed must produce at least one Full, Partial, Faint and Erased stroke. Stray is not required.
  const auto mixed = randomAnswers(design, AnswerMix::Mixed, 11);
  const auto styled = [&](FillStyle style) {
    return std::any_of(mixed.begin(), mixed.end(), [style](const AnswerSpec& a) {
      return std::any_of(a.strokes.begin(), a.strokes.end(),
                         [style](const Stroke& s) { return s.style == style; });
    });
  };
  EXPECT_TRUE(styled(FillStyle::Full) && styled(FillStyle::Partial) && styled(FillStyle::Faint) &&
              styled(FillStyle::Erased));
}

TEST(CommandLine, ReadsEveryOption) {
  // Flags like --upside-down, --blur, --image-areas, --mix and --layout-only take no value, and
  // --shift takes "x,y".
  const auto line = parseCommandLine({"--out",
                                      "dir",
                                      "--name",
                                      "n",
                                      "--questions",
                                      "20",
                                      "--choices",
                                      "4",
                                      "--dpi",
                                      "200",
                                      "--seed",
                                      "7",
                                      "--rotate-deg",
                                      "0.5",
                                      "--shift",
                                      "10,-20",
                                      "--upside-down",
                                      "--scale",
                                      "0.97",
                                      "--noise",
                                      "4",
                                      "--blur",
                                      "--quality",
                                      "80",
                                      "--format",
                                      "png",
                                      "--multi",
                                      "3,7",
                                      "--kinds",
                                      "0,2",
                                      "--image-areas",
                                      "--mix",
                                      "--answer",
                                      "2=1:faint",
                                      "--ink",
                                      "pink",
                                      "--layout-only"});
  ASSERT_TRUE(line.ok()) << line.error().message;
  const GeneratorOptions& o = line->options;
  EXPECT_EQ(o.outDir, "dir");
  EXPECT_EQ(o.name, "n");
  EXPECT_EQ(o.sheet.questions, 20);
  EXPECT_EQ(o.sheet.choices, 4);
  EXPECT_EQ(o.sheet.dpi, 200);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_DOUBLE_EQ(o.scan.rotateDegrees, 0.5);
  EXPECT_EQ(o.scan.shiftX, 10);
  EXPECT_EQ(o.scan.shiftY, -20);
  EXPECT_TRUE(o.scan.upsideDown);
  EXPECT_DOUBLE_EQ(o.scan.printScale, 0.97);
  EXPECT_DOUBLE_EQ(o.scan.noise, 4.0);
  EXPECT_TRUE(o.scan.blur);
  EXPECT_EQ(o.quality, 80);
  EXPECT_EQ(o.format, ImageFileFormat::Png);
  // The command line gives 3 and 7, which are stored 0-based as 2 and 6.
  EXPECT_EQ(o.sheet.multiAnswer, (std::vector<int>{2, 6}));  // 1-based on the command line
  EXPECT_EQ(o.sheet.kinds, (std::vector<int>{0, 2}));
  EXPECT_TRUE(o.sheet.imageAreas);
  EXPECT_EQ(o.mix, AnswerMix::Mixed);
  EXPECT_EQ(o.answers, (std::vector<std::string>{"2=1:faint"}));
  EXPECT_EQ(o.ink, PrintInk::Pink);
  EXPECT_TRUE(o.layoutOnly);
  EXPECT_FALSE(line->help);
}

// The rejected cases are: an unknown option, a missing value, a non-numeric value, a one-number
// shift, an unknown format or ink, negative noise, and scales of 0 and 3.
TEST(CommandLine, RefusesWhatItCannotRead) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--frobnicate"},
                                             {"--dpi"},
                                             {"--dpi", "high"},
                                             {"--shift", "10"},
                                             {"--format", "tiff"},
                                             {"--noise", "-1"},
                                             {"--scale", "0"},
                                             {"--scale", "3"},
                                             {"--ink", "blue"}}) {
    EXPECT_FALSE(parseCommandLine(args).ok()) << args[0];
  }
  // --help alone parses successfully with help set.
  EXPECT_TRUE(parseCommandLine({"--help"})->help);
}

// Answers take the form "question=spec" with a 1-based question. With layoutOnly the result has
// answers but an empty scan.
TEST(Generator, HandGivenAnswersReplaceDrawnOnesAndBadOnesAreRefused) {
  GeneratorOptions options;
  options.sheet.questions = 5;
  options.sheet.choices = 4;
  options.layoutOnly = true;
  options.answers = {"2=4:faint", "5=1,2"};
  auto sheet = generateSheet(options);
  ASSERT_TRUE(sheet.ok()) << sheet.error().message;
  EXPECT_EQ(sheet->answers[1].strokes, (std::vector<Stroke>{{3, FillStyle::Faint}}));
  EXPECT_EQ(sheet->answers[4].strokes.size(), 2u);
  EXPECT_TRUE(sheet->scan.empty());
  // The rejected answers are: question 6 on a five-question sheet, question 0, choice 5 of four, a
  // non-numeric question, and a missing '='.
  for (const char* bad : {"6=1", "0=1", "2=5", "x=1", "2"}) {
    options.answers = {bad};
    EXPECT_FALSE(generateSheet(options).ok()) << bad;
  }
}

}  // namespace
}  // namespace omr::sheetgen
