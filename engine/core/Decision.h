#pragma once
// Oval sampling and the per-question decision: which choice was marked, how clearly, and how
// many choices look marked; for multi-answer questions only the per-choice dark counts.

#include <array>

#include "EngineState.h"
#include "omr/imaging/RgbImage.h"

namespace omr::engine {

// The pixels sampled in one oval: how many, and for every threshold T (0..256) how many of
// them are dark (red below T). One pass over the oval serves every threshold of the scan.
struct OvalSample {
  int sampled = 0;
  std::array<int, 257> darkBelow{};
  int dark(long long threshold) const;
};

struct DecisionParams {
  int halfWidth = 18;
  int halfHeight = 33;
  int colorMin = 120;
  int colorMax = 200;
  double nomarkMin = 2.0;
  int nomarkMinDots = 10;
  double multiMarkedMultiply = 2.0;
  bool highResolution = false;
};

DecisionParams decisionParams(const EngineState& state);

// Samples the oval centred at the image position (already mapped from the layout).
OvalSample sampleOval(const imaging::RgbView& image, Point centre, const DecisionParams& params);

// Tints every pixel sampleOval would sample.
void paintOval(imaging::RgbImage& image, Point centre, const DecisionParams& params);

// Decides every question of the layout into state.results, using state.geometry to map ovals.
// With `paint`, every sampled pixel of it is tinted (paint is the image `image` views).
void decideAllQuestions(EngineState& state, const imaging::RgbView& image,
                        imaging::RgbImage* paint = nullptr);

}  // namespace omr::engine
