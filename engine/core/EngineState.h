#pragma once
// Everything the engine keeps between calls. The component keeps one instance for the whole
// process (its objects share it); the functions of the engine core take it as an argument so
// that several independent engines can work side by side.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Layout.h"

namespace omr::engine {

// While a debug image is asked for, every pixel the mark search or the oval sampling looks at
// gets this blue value (red, which decides darkness, stays as it was).
inline constexpr std::uint8_t kPaintBlue = 14;

// Values tunable through the option call; loading a layout resets the first six.
struct EngineOptions {
  int ovalColorMin = 120;
  double nomarkMin = 2.0;
  int nomarkMinDots = 10;
  double multiMarkedMultiply = 2.0;
  int zeroMarkColorMin = 150;
  std::string debugFileName;
  std::string imageAreaBaseName;
  double imageScaleRate = 0.75;
  int imageSharpenRate = 30;
};

// X = xx * x + xy * y + x0, Y = yx * x + yy * y + y0: a layout point (x, y) in the image.
struct AffineMap {
  double xx = 1, xy = 0, x0 = 0;
  double yx = 0, yy = 1, y0 = 0;
};

// Registration-mark geometry of the last run that got past image loading.
struct Geometry {
  std::array<Point, 3> foundMarks{};
  std::array<int, 3> foundCounts{};
  int markThreshold = 0;
  int dx = 0;
  int dy = 0;
  double angle = 0.0;
  int skewSize = -1;
  bool highResolution = false;
  // Set when this sheet is read through the three found marks instead of the rigid mapping
  // (a print scaled or distorted beyond the skew limit); see Geometry.h.
  std::optional<AffineMap> threeMarkMap;
};

// Per-question outcome of the last successful run; empty until the first run after a layout load.
struct RunResults {
  bool present = false;
  std::vector<int> answers;               // 1-based choice, -1 for none
  std::vector<double> reliabilities;
  std::vector<int> markedCounts;
  std::vector<std::string> multiDarkCounts;  // one per entry of the multi-answer list
};

struct EngineState {
  Layout layout;
  EngineOptions options;
  Geometry geometry;
  RunResults results;
  int imageWidth = 0;
  int imageHeight = 0;
};

// Loads the layout file into the state: replaces the layout, resets the options the layout
// carries, clears the image-area base name and drops the results of the previous layout.
void loadLayoutInto(EngineState& state, const std::string& layoutFile);

}  // namespace omr::engine
