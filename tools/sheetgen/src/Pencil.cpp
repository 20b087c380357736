#include "Pencil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Canvas.h"

namespace omr::sheetgen::detail {
namespace {

// Graphite: a grey level with diagonal hatching streaks and grain.
struct Graphite {
  double level = 55;
  double streak = 10;  // amplitude of the hatching
  double grain = 6;    // standard deviation of the per-pixel grain
  double angle = 1.0;  // direction of the hatching, radians
  double period = 3;   // pixels between hatching lines
  double phase = 0;
};

// Grey levels (red component) of each style; darkness is judged against 120..180.
constexpr double kFullDarkest = 40, kFullLightest = 70;
constexpr double kFaintDarkest = 155, kFaintLightest = 170;
constexpr double kErasedDarkest = 196, kErasedLightest = 212;
constexpr double kStrayDarkest = 50, kStrayLightest = 90;

// Radius of a stray dot: well below the tenth of an oval a mark needs.
constexpr double kStrayLeastMm = 0.18, kStrayMostMm = 0.3;

// Coverage of a partial stroke, as a share of the oval.
constexpr double kPartialLeast = 0.40, kPartialMost = 0.60;

Graphite graphite(Random& random, double darkest, double lightest, double streak, double grain,
                  double pixelsPerMm) {
  Graphite g;
  g.level = random.uniform(darkest, lightest);
  g.streak = streak;
  g.grain = grain;
  g.angle = random.uniform(0.5, 1.2);
  g.period = std::max(2.0, 0.3 * pixelsPerMm);
  g.phase = random.uniform(0, 2 * std::numbers::pi);
  return g;
}

// Fills the ellipse (cx, cy, semiX, semiY), limited to the pixels `inside` accepts, with the
// graphite at `strength` (1 = fully covering).
template <class Inside>
void fillEllipse(imaging::RgbImage& page, const OvalShape& e, const Graphite& g, double strength,
                 Random& random, Inside inside) {
  const double cosA = std::cos(g.angle), sinA = std::sin(g.angle);
  const int reachX = static_cast<int>(std::ceil(e.semiX)) + 1;
  const int reachY = static_cast<int>(std::ceil(e.semiY)) + 1;
  const int x0 = static_cast<int>(std::floor(e.cx)), y0 = static_cast<int>(std::floor(e.cy));
  for (int y = y0 - reachY; y <= y0 + reachY; ++y) {
    for (int x = x0 - reachX; x <= x0 + reachX; ++x) {
      const double dx = x - e.cx, dy = y - e.cy;
      const double level = std::sqrt(dx * dx / (e.semiX * e.semiX) + dy * dy / (e.semiY * e.semiY));
      // A soft edge about one pixel wide.
      const double coverage =
          std::clamp((1.0 - level) * std::min(e.semiX, e.semiY) + 0.5, 0.0, 1.0);
      if (coverage <= 0.0 || !inside(dx, dy)) continue;
      const double along = (dx * cosA + dy * sinA) * 2 * std::numbers::pi / g.period;
      const double grey =
          g.level + g.streak * std::sin(g.phase + along) + g.grain * random.gaussianish();
      const auto value = static_cast<std::uint8_t>(std::clamp(std::lround(grey), 0L, 255L));
      applyInk(page, x, y, Ink{value, value, value}, coverage * strength);
    }
  }
}

// Half-width t (as a share of the semi-axis) of a band through a unit disc that covers
// `share` of its area: share = (2 / pi) (t sqrt(1 - t^2) + asin t), solved by bisection.
double bandHalfWidth(double share) {
  double low = 0, high = 1;
  for (int i = 0; i < 40; ++i) {
    const double t = (low + high) / 2;
    const double covered = 2 / std::numbers::pi * (t * std::sqrt(1 - t * t) + std::asin(t));
    (covered < share ? low : high) = t;
  }
  return (low + high) / 2;
}

OvalShape jittered(const OvalShape& oval, Random& random, double pixelsPerMm, double widen) {
  const double jitter = 0.15 * pixelsPerMm;
  return {oval.cx + random.uniform(-jitter, jitter), oval.cy + random.uniform(-jitter, jitter),
          oval.semiX * random.uniform(0.90, 1.05) * widen,
          oval.semiY * random.uniform(0.92, 1.04) * widen};
}

const auto kEverywhere = [](double, double) { return true; };

}  // namespace

void drawStroke(imaging::RgbImage& page, const OvalShape& oval, FillStyle style, Random& random,
                double pixelsPerMm) {
  switch (style) {
    case FillStyle::Full: {
      const Graphite g = graphite(random, kFullDarkest, kFullLightest, 10, 6, pixelsPerMm);
      fillEllipse(page, jittered(oval, random, pixelsPerMm, 1.0), g, 1.0, random, kEverywhere);
      break;
    }
    case FillStyle::Partial: {
      const Graphite g = graphite(random, kFullDarkest, kFullLightest, 10, 6, pixelsPerMm);
      const OvalShape e = jittered(oval, random, pixelsPerMm, 1.0);
      const double halfWidth = bandHalfWidth(random.uniform(kPartialLeast, kPartialMost)) * e.semiX;
      const double slant = random.uniform(-0.2, 0.2);
      fillEllipse(page, e, g, 1.0, random,
                  [=](double dx, double dy) { return std::abs(dx - slant * dy) < halfWidth; });
      break;
    }
    case FillStyle::Faint: {
      const Graphite g = graphite(random, kFaintDarkest, kFaintLightest, 4, 2.5, pixelsPerMm);
      fillEllipse(page, jittered(oval, random, pixelsPerMm, 1.0), g, 1.0, random, kEverywhere);
      break;
    }
    case FillStyle::Erased: {
      const Graphite g = graphite(random, kErasedDarkest, kErasedLightest, 3, 3, pixelsPerMm);
      fillEllipse(page, jittered(oval, random, pixelsPerMm, 1.1), g, 0.9, random, kEverywhere);
      break;
    }
    case FillStyle::Stray: {
      const Graphite g = graphite(random, kStrayDarkest, kStrayLightest, 0, 6, pixelsPerMm);
      const double radius = random.uniform(kStrayLeastMm, kStrayMostMm) * pixelsPerMm;
      const OvalShape dot{oval.cx + random.uniform(-0.5, 0.5) * oval.semiX,
                          oval.cy + random.uniform(-0.5, 0.5) * oval.semiY, radius, radius};
      fillEllipse(page, dot, g, 1.0, random, kEverywhere);
      break;
    }
  }
}

}  // namespace omr::sheetgen::detail
