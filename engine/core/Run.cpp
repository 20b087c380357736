#include "Run.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "CutOut.h"
#include "Decision.h"
#include "Geometry.h"
#include "MarkSearch.h"
#include "omr/imaging/Decode.h"
#include "omr/imaging/Encode.h"
#include "omr/imaging/ScanDensity.h"
#include "omr/imaging/Transform.h"

namespace omr::engine {
namespace {

constexpr int kHighResolutionDpi = 250;
constexpr int kDoubledWindowDpi = 450;
constexpr int kDebugQuality = 60;

void writeDebugImage(const std::string& file, const imaging::RgbImage& image) {
  if (!imaging::writeJpeg(file, image.view(), kDebugQuality)) {
    std::fprintf(stderr, "can't open %s\n", file.c_str());
  }
}

// Mark 2 is the one far from mark 1 horizontally: when mark 3 lies further across than twice
// mark 2, the two change places (and the layout keeps them so).
void applyExchangeRule(Layout& layout) {
  Point& mark1 = layout.zeroMarks[0];
  Point& mark2 = layout.zeroMarks[1];
  Point& mark3 = layout.zeroMarks[2];
  if (std::fabs(static_cast<double>(mark3.x) - mark1.x) / 2 > std::fabs(static_cast<double>(mark2.x) - mark1.x)) {
    std::swap(mark2, mark3);
  }
}

bool isPlaced(Point mark) { return mark.x >= 0 && mark.y >= 0; }

// One attempt: search marks 1, 2 and 3; succeed when every placed mark reaches the threshold.
// A layout without mark 3 succeeds on marks 1 and 2 alone (a search around (-1, -1) would
// otherwise demand a dark top-left corner).
bool attempt(EngineState& state, imaging::RgbImage& image, MarkSearchParams params, bool wide) {
  params.wideWindow = wide;
  Geometry& g = state.geometry;
  bool found = true;
  for (std::size_t i = 0; i < 3; ++i) {
    const Point layoutMark = state.layout.zeroMarks[i];
    const FoundMark mark = searchMark(image.view(), layoutMark, params);
    if (!state.options.debugFileName.empty()) paintSearchedDiscs(image, layoutMark, params);
    g.foundMarks[i] = mark.position;
    g.foundCounts[i] = mark.count;
    const bool counts = i < 2 || isPlaced(layoutMark);
    if (counts && mark.count < g.markThreshold) found = false;
  }
  return found;
}

bool findMarks(EngineState& state, imaging::RgbImage& image, const MarkSearchParams& params,
               int& rotatedFlag) {
  rotatedFlag = 0;
  const bool first = attempt(state, image, params, false);
  // The picture of the first attempt is written whatever its outcome.
  if (!state.options.debugFileName.empty()) writeDebugImage(state.options.debugFileName, image);
  if (first) return true;
  imaging::RgbImage original = image.clone();
  imaging::rotate180(image);
  rotatedFlag = 1;
  if (attempt(state, image, params, false)) return true;
  rotatedFlag = 0;
  image = std::move(original);
  if (attempt(state, image, params, true)) return true;
  imaging::rotate180(image);
  rotatedFlag = 1;
  return attempt(state, image, params, true);
}

// The skew is measured to the mark 3 found around its predicted place. When that window holds
// no dark pixel at all, mark 3 lies beyond the window's reach from its prediction (a print 5 %
// smaller at 300 dpi, or 3 % at 400 dpi); it is then measured to the mark 3 the successful
// attempt found whole around its layout place, so that such a print is not taken for a sheet
// whose mark 3 could not be measured. Nothing found either way leaves the skew unmeasured.
std::optional<Point> skewTarget(const FoundMark& measured, const FoundMark& attemptMark3, int markThreshold) {
  if (measured.count > 0) return measured.position;
  if (attemptMark3.count >= markThreshold) return attemptMark3.position;
  return std::nullopt;
}

void measureSkew(EngineState& state, imaging::RgbImage& image, const MarkSearchParams& params,
                 const FoundMark& attemptMark3) {
  Geometry& g = state.geometry;
  g.skewSize = -1;
  const Point mark3 = state.layout.zeroMarks[2];
  if (mark3.x <= 0 || mark3.y <= 0) return;
  const Point predicted = mapToImage(g, mark3);
  const FoundMark found = searchMark(image.view(), predicted, params);
  if (!state.options.debugFileName.empty()) paintSearchedDiscs(image, predicted, params);
  g.foundMarks[2] = found.position;
  g.foundCounts[2] = found.count;
  if (const std::optional<Point> target = skewTarget(found, attemptMark3, g.markThreshold)) {
    const double ddx = static_cast<double>(target->x) - predicted.x;
    const double ddy = static_cast<double>(target->y) - predicted.y;
    g.skewSize = static_cast<int>(std::trunc(std::sqrt(ddx * ddx + ddy * ddy)));
  }
}

// The mark 3 the three-mark mapping may rest on: only one whose count reached the mark
// threshold. The one measured around its predicted place comes first; on a scaled print that
// search often ends at the edge of its window on part of the disc, and then the mark 3 of the
// successful attempt, found whole around its layout place, serves.
std::optional<Point> trustedMark3(const Geometry& g, const FoundMark& attemptMark3) {
  if (g.foundCounts[2] >= g.markThreshold) return g.foundMarks[2];
  if (attemptMark3.count >= g.markThreshold) return attemptMark3.position;
  return std::nullopt;
}

// Beyond the skew limit the rigid mapping would sample the far ovals off their printed place;
// the sheet is then read through the three found marks (the skew stays as measured).
void mapThroughThreeMarksWhenSkewed(EngineState& state, const FoundMark& attemptMark3) {
  Geometry& g = state.geometry;
  if (!exceedsSkewLimit(g.skewSize, 2 * state.layout.ovalHalfHeight)) return;
  const std::optional<Point> mark3 = trustedMark3(g, attemptMark3);
  if (!mark3) return;
  g.threeMarkMap = affineThroughMarks(state.layout.zeroMarks, {g.foundMarks[0], g.foundMarks[1], *mark3});
}

}  // namespace

int runSheet(EngineState& state, const std::string& imageFile, int& rotatedFlag) {
  auto decoded = imaging::decodeImageFile(imageFile);
  if (!decoded) return -2;
  imaging::RgbImage image = std::move(decoded).value();
  state.imageWidth = image.width();
  state.imageHeight = image.height();

  // JFIF as ever; a PNG or TIFF scan counts with the resolution it declares.
  const imaging::JfifDensity density = imaging::readScanDensity(std::filesystem::path(imageFile));
  const bool highResolution = density.x >= kHighResolutionDpi && density.y >= kHighResolutionDpi;

  applyExchangeRule(state.layout);
  MarkSearchParams params;
  params.radius = state.layout.zeroMarkRadius;
  params.darkBelow = state.options.zeroMarkColorMin;
  params.highResolution = highResolution;
  params.doubledWindow = density.x >= kDoubledWindowDpi && density.y >= kDoubledWindowDpi;

  // The geometry of a failed run keeps the previous run's offset, angle and skew.
  Geometry previous = state.geometry;
  state.geometry.highResolution = highResolution;
  state.geometry.markThreshold = markThreshold(params.radius, state.layout.zeroMarkRate, highResolution);
  if (!findMarks(state, image, params, rotatedFlag)) {
    previous.foundMarks = state.geometry.foundMarks;
    previous.foundCounts = state.geometry.foundCounts;
    state.geometry = previous;
    return -3;
  }
  computeOffsetAndAngle(state.geometry, state.layout);
  params.wideWindow = false;
  const bool debug = !state.options.debugFileName.empty();
  const FoundMark attemptMark3{state.geometry.foundMarks[2], state.geometry.foundCounts[2]};
  measureSkew(state, image, params, attemptMark3);
  mapThroughThreeMarksWhenSkewed(state, attemptMark3);
  decideAllQuestions(state, image.view(), debug ? &image : nullptr);
  if (!state.options.imageAreaBaseName.empty()) exportImageAreas(state, image.view());
  if (debug) writeDebugImage(state.options.debugFileName, image);
  return 0;
}

}  // namespace omr::engine
