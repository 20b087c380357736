#include "Decision.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "Painting.h"
#include "ResultText.h"

namespace omr::engine {
namespace {

using imaging::RgbImage;

constexpr int kPitch = 40;
constexpr int kHalfWidth = 8;
constexpr int kHalfHeight = 12;

void paintOval(RgbImage& image, Point centre, int darkPixels, std::uint8_t red) {
  omr::testing::fillOval(image, centre, kHalfWidth, kHalfHeight, darkPixels, red);
}

// A sheet drawn from text: one line per question, one cell per choice. A cell is the number of
// dark pixels (red 50) in that oval, or "f" for faint (all pixels red 170), "-" for no oval.
struct Sheet {
  EngineState state;
  RgbImage image;
};

Sheet makeSheet(const std::vector<std::vector<std::string>>& questions) {
  Sheet sheet{EngineState{}, RgbImage(600, 60 + kPitch * static_cast<int>(questions.size()), 255)};
  Layout& layout = sheet.state.layout;
  layout.ovalHalfWidth = kHalfWidth;
  layout.ovalHalfHeight = kHalfHeight;
  layout.questionCount = static_cast<int>(questions.size());
  for (const auto& q : questions) layout.choiceCount = std::max(layout.choiceCount, static_cast<int>(q.size()));
  layout.ovals.assign(static_cast<std::size_t>(layout.questionCount * layout.choiceCount), Point{});
  layout.kinds.assign(questions.size(), 0);
  for (int q = 0; q < layout.questionCount; ++q) {
    for (int c = 0; c < static_cast<int>(questions[static_cast<std::size_t>(q)].size()); ++c) {
      const std::string& cell = questions[static_cast<std::size_t>(q)][static_cast<std::size_t>(c)];
      if (cell == "-") continue;
      const Point centre{30 + kPitch * c, 30 + kPitch * q};
      layout.ovals[static_cast<std::size_t>(q * layout.choiceCount + c)] = centre;
      if (cell == "f") {
        paintOval(sheet.image, centre, 10000, 170);
      } else {
        paintOval(sheet.image, centre, std::stoi(cell), 50);
      }
    }
  }
  // The found mark 1 sits at its layout position: no offset, no rotation.
  sheet.state.geometry.foundMarks[0] = layout.zeroMarks[0];
  return sheet;
}

struct Case {
  const char* name;
  std::vector<std::string> choices;
  int answer;
  const char* reliability;
  int marked;
};

TEST(Decision, SingleAnswerQuestions) {
  // An oval holds 16 x 24 = 384 positions, of which ~300 lie in the ellipse: 10 % is ~30.
  const Case cases[] = {
      {"one filled among faintly soiled", {"5", "4", "250", "6", "5"}, 3, "50.0", 1},
      {"all blank", {"3", "0", "2", "4", "1"}, -1, "0.0", 0},
      {"others without any dark pixel", {"0", "250", "0", "0", "0"}, 2, "999.0", 1},
      {"two equal of two", {"200", "200"}, -1, "1.0", 0},
      {"two equal of five", {"200", "0", "200", "0", "0"}, 1, "4.0", 2},
      {"faint mark seen at the highest threshold", {"0", "0", "f", "0"}, 3, "999.0", 1},
      {"choice 1 missing leaves one valid choice", {"250", "-", "3"}, 1, "999.0", 1},
  };
  for (const Case& c : cases) {
    Sheet sheet = makeSheet({c.choices, {"0", "0"}});
    decideAllQuestions(sheet.state, sheet.image.view());
    const RunResults& r = sheet.state.results;
    EXPECT_EQ(r.answers[0], c.answer) << c.name;
    EXPECT_EQ(formatReliability(r.reliabilities[0]), c.reliability) << c.name;
    EXPECT_EQ(r.markedCounts[0], c.marked) << c.name;
  }
}

TEST(Decision, NoThresholdTriedWhenTheRangeIsEmpty) {
  Sheet sheet = makeSheet({{"0", "250", "0"}});
  sheet.state.options.ovalColorMin = 200;
  decideAllQuestions(sheet.state, sheet.image.view());
  EXPECT_EQ(sheet.state.results.answers[0], -1);
  EXPECT_EQ(sheet.state.results.reliabilities[0], 0.0);
}

TEST(Decision, MultiAnswerQuestionsReportDarkCountsOnly) {
  Sheet sheet = makeSheet({{"0", "250", "3"}, {"250", "0", "250"}, {"f"}});
  sheet.state.layout.multiQuestions = {1, 2, 9};
  decideAllQuestions(sheet.state, sheet.image.view());
  const RunResults& r = sheet.state.results;
  EXPECT_EQ(resultText(r), "2,-1,-1");
  EXPECT_EQ(reliabilityText(r), "250.0,0.0,0.0");
  EXPECT_EQ(joinInts(r.markedCounts), "1,0,0");
  EXPECT_EQ(r.multiDarkCounts[0], "250,0,250");
  // One choice: the threshold of the previous question (120 for question 1) is reused, at which
  // the faint oval has no dark pixel.
  EXPECT_EQ(r.multiDarkCounts[1], "0");
  EXPECT_EQ(r.multiDarkCounts[2], "");  // no such question
}

TEST(Decision, OvalOutsideTheImageSamplesNothing) {
  RgbImage image(50, 50, 0);
  DecisionParams params;
  EXPECT_EQ(sampleOval(image.view(), {-100, 20}, params).sampled, 0);
  const OvalSample edge = sampleOval(image.view(), {0, 25}, params);
  EXPECT_GT(edge.sampled, 0);
  EXPECT_EQ(edge.dark(1), edge.sampled);
  params.highResolution = true;
  EXPECT_LT(sampleOval(image.view(), {25, 25}, params).sampled,
            sampleOval(image.view(), {25, 25}, DecisionParams{}).sampled / 3);
}

// Whether sampling the oval at `centre` takes image pixel (x, y): its offset lies on the
// lattice -half, -half + s, ... below half on both axes, and inside the ellipse.
bool ovalTakes(Point centre, int x, int y, const DecisionParams& p) {
  const int s = p.highResolution ? 2 : 1;
  const long long h = x - static_cast<long long>(centre.x);
  const long long v = y - static_cast<long long>(centre.y);
  const auto onLattice = [&](long long d, long long half) { return d >= -half && d < half && (d + half) % s == 0; };
  if (!onLattice(h, p.halfWidth) || !onLattice(v, p.halfHeight)) return false;
  const double a = static_cast<double>(h) / p.halfWidth;
  const double b = static_cast<double>(v) / p.halfHeight;
  return a * a + b * b <= 1;
}

// Ovals of any size, however far off the image their centre lies, sample and paint exactly the
// image pixels they cover.
TEST(Decision, OvalsOfAnySizeSampleExactlyTheImagePixelsTheyCover) {
  std::mt19937 random(5);
  RgbImage image(30, 20, 255);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 30; ++x) image.pixel(x, y)[0] = static_cast<std::uint8_t>(random() % 256);
  }
  const int halves[] = {INT_MAX / 2, 1 << 20, 7, 0, -4, INT_MIN / 2};
  const Point centres[] = {{10, 8}, {-1000000000, 5}, {5, 1000000000}, {INT_MAX, INT_MIN}, {29, -3}};
  for (const int halfWidth : halves) {
    for (const int halfHeight : halves) {
      for (const Point centre : centres) {
        for (const bool highResolution : {false, true}) {
          DecisionParams params;
          params.halfWidth = halfWidth;
          params.halfHeight = halfHeight;
          params.highResolution = highResolution;
          OvalSample expected;
          RgbImage painted = image.clone();
          paintOval(painted, centre, params);
          int wronglyPainted = 0;
          for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x) {
              const bool taken = ovalTakes(centre, x, y, params);
              wronglyPainted += (painted.pixel(x, y)[2] == kPaintBlue) != taken;
              if (!taken) continue;
              ++expected.sampled;
              for (int t = image.pixel(x, y)[0] + 1; t <= 256; ++t) ++expected.darkBelow[static_cast<std::size_t>(t)];
            }
          }
          const OvalSample sample = sampleOval(image.view(), centre, params);
          const std::string what = std::to_string(halfWidth) + " x " + std::to_string(halfHeight) + " at " +
                                   std::to_string(centre.x) + "," + std::to_string(centre.y);
          EXPECT_EQ(sample.sampled, expected.sampled) << what;
          EXPECT_EQ(sample.darkBelow, expected.darkBelow) << what;
          EXPECT_EQ(wronglyPainted, 0) << what;
        }
      }
    }
  }
}

}  // namespace
}  // namespace omr::engine
