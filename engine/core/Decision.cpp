#include "Decision.h"

#include <algorithm>
#include <vector>

#include "Geometry.h"
#include "ResultText.h"

namespace omr::engine {
namespace {

constexpr int kThresholdStep = 20;
constexpr int kSmallestStart = 9999;  // the spread scan's starting "smallest count"
constexpr double kNoOtherDarkPixels = 999.0;

// Thresholds tried: colorMin, colorMin + 20, ... while below colorMax. Thresholds at or below 0
// all count nothing and those at or above 256 count everything, so within each of those runs
// only the first can change a strictly-improving scan; the rest are skipped.
template <class Visit>
void forEachThreshold(const DecisionParams& p, Visit&& visit) {
  for (long long t = p.colorMin; t < p.colorMax; t += kThresholdStep) {
    visit(t);
    if (t >= 256) break;
    if (t <= 0) t += (-t / kThresholdStep) * kThresholdStep;  // next step lands just above 0
  }
}

// The offsets -half, -half + step, ... below half that put centre + offset inside 0 .. size - 1:
// [first, end) on that lattice. Only those rows and columns of an oval are visited, so an oval of
// any size costs at most the pixels of the image.
struct OffsetSpan {
  long long first;
  long long end;
};

OffsetSpan offsetsInside(int centre, int half, int step, int size) {
  const long long lowest = std::max(-static_cast<long long>(half), -static_cast<long long>(centre));
  const long long end = std::min(static_cast<long long>(half), static_cast<long long>(size) - centre);
  // First lattice offset at or above `lowest`.
  const long long skipped = std::max(0LL, lowest + half);
  const long long first = -static_cast<long long>(half) + (skipped + step - 1) / step * step;
  return OffsetSpan{first, end};
}

// Every pixel of the oval around `centre` that lies inside the image, on the sampling lattice,
// in rows top to bottom, each left to right.
template <class Visit>
void forEachOvalPixel(int width, int height, Point centre, const DecisionParams& p, Visit&& visit) {
  const int step = p.highResolution ? 2 : 1;
  const OffsetSpan rows = offsetsInside(centre.y, p.halfHeight, step, height);
  const OffsetSpan cols = offsetsInside(centre.x, p.halfWidth, step, width);
  for (long long v = rows.first; v < rows.end; v += step) {
    const double vy = static_cast<double>(v) / p.halfHeight;
    for (long long h = cols.first; h < cols.end; h += step) {
      const double hx = static_cast<double>(h) / p.halfWidth;
      if (hx * hx + vy * vy > 1) continue;
      visit(static_cast<int>(centre.x + h), static_cast<int>(centre.y + v));
    }
  }
}

struct QuestionSamples {
  std::vector<OvalSample> ovals;  // one per valid choice
  int count() const { return static_cast<int>(ovals.size()); }
};

QuestionSamples sampleQuestion(const EngineState& state, const imaging::RgbView& image,
                               int question, const DecisionParams& p, imaging::RgbImage* paint) {
  QuestionSamples samples;
  const int n = state.layout.validChoiceCount(question);
  samples.ovals.reserve(static_cast<std::size_t>(n));
  for (int c = 0; c < n; ++c) {
    const Point centre = mapToImage(state.geometry, state.layout.oval(question, c));
    samples.ovals.push_back(sampleOval(image, centre, p));
    if (paint) paintOval(*paint, centre, p);
  }
  return samples;
}

struct SingleOutcome {
  double reliability = 0.0;
  int choice = 0;
  int marked = 0;
};

SingleOutcome decideSingle(const QuestionSamples& s, const DecisionParams& p, long long& lastThreshold) {
  SingleOutcome best;
  const int n = s.count();
  if (n == 0) return best;
  std::vector<int> counts(static_cast<std::size_t>(n));
  forEachThreshold(p, [&](long long t) {
    for (int i = 0; i < n; ++i) counts[static_cast<std::size_t>(i)] = s.ovals[static_cast<std::size_t>(i)].dark(t);
    const auto top = std::max_element(counts.begin(), counts.end());  // first of equals
    const int k = static_cast<int>(top - counts.begin());
    long long others = 0;
    for (int i = 0; i < n; ++i) others += i == k ? 0 : counts[static_cast<std::size_t>(i)];
    // One valid choice has no others to compare with: it stands alone, like a choice whose
    // neighbours have no dark pixel.
    const long long mean = n > 1 ? others / (n - 1) : 0;
    const long long minDots = static_cast<long long>(s.ovals.back().sampled) * p.nomarkMinDots / 100;
    double ratio = 0.0;
    if (*top >= minDots) ratio = mean == 0 ? kNoOtherDarkPixels : static_cast<double>(*top) / static_cast<double>(mean);
    int marked = 0;
    for (const int c : counts) {
      marked += ratio > 0 && c > p.multiMarkedMultiply * static_cast<double>(mean) && c >= minDots;
    }
    if (ratio > best.reliability) {
      best = SingleOutcome{ratio, k, marked};
      lastThreshold = t;
    }
  });
  return best;
}

std::string decideMulti(const QuestionSamples& s, const DecisionParams& p, long long& lastThreshold) {
  const int n = s.count();
  long long threshold = 0;
  if (n == 1) {
    threshold = lastThreshold >= 1 ? lastThreshold : (static_cast<long long>(p.colorMin) + p.colorMax) / 2;
  } else {
    int bestSpread = 0;
    forEachThreshold(p, [&](long long t) {
      int largest = 0;
      int smallest = kSmallestStart;
      for (const OvalSample& oval : s.ovals) {
        largest = std::max(largest, oval.dark(t));
        smallest = std::min(smallest, oval.dark(t));
      }
      if (largest - smallest > bestSpread) {
        bestSpread = largest - smallest;
        threshold = t;
        lastThreshold = t;
      }
    });
  }
  std::vector<int> counts;
  for (const OvalSample& oval : s.ovals) counts.push_back(oval.dark(threshold));
  return joinInts(counts);
}

int multiListPosition(const Layout& layout, int question) {
  const auto& list = layout.multiQuestions;
  const auto it = std::find(list.begin(), list.end(), question);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

int OvalSample::dark(long long threshold) const {
  return darkBelow[static_cast<std::size_t>(std::clamp<long long>(threshold, 0, 256))];
}

DecisionParams decisionParams(const EngineState& state) {
  DecisionParams p;
  p.halfWidth = state.layout.ovalHalfWidth;
  p.halfHeight = state.layout.ovalHalfHeight;
  p.colorMin = state.options.ovalColorMin;
  p.colorMax = state.layout.ovalColorMax;
  p.nomarkMin = state.options.nomarkMin;
  p.nomarkMinDots = state.options.nomarkMinDots;
  p.multiMarkedMultiply = state.options.multiMarkedMultiply;
  p.highResolution = state.geometry.highResolution;
  return p;
}

OvalSample sampleOval(const imaging::RgbView& image, Point centre, const DecisionParams& p) {
  std::array<int, 256> histogram{};
  OvalSample sample;
  forEachOvalPixel(image.width, image.height, centre, p, [&](int x, int y) {
    ++histogram[image.row(y)[x * imaging::kBytesPerPixel]];
    ++sample.sampled;
  });
  for (std::size_t t = 1; t <= 256; ++t) sample.darkBelow[t] = sample.darkBelow[t - 1] + histogram[t - 1];
  return sample;
}

void paintOval(imaging::RgbImage& image, Point centre, const DecisionParams& p) {
  forEachOvalPixel(image.width(), image.height(), centre, p,
                   [&](int x, int y) { image.pixel(x, y)[2] = kPaintBlue; });
}

void decideAllQuestions(EngineState& state, const imaging::RgbView& image,
                        imaging::RgbImage* paint) {
  const Layout& layout = state.layout;
  const DecisionParams p = decisionParams(state);
  const auto questions = static_cast<std::size_t>(layout.questionCount);
  RunResults& r = state.results;
  r.present = true;
  r.answers.assign(questions, -1);
  r.reliabilities.assign(questions, 0.0);
  r.markedCounts.assign(questions, 0);
  r.multiDarkCounts.assign(layout.multiQuestions.size(), std::string());

  long long lastThreshold = -1;
  for (int q = 0; q < layout.questionCount; ++q) {
    const auto index = static_cast<std::size_t>(q);
    const int position = multiListPosition(layout, q);
    if (position >= 0) {
      const QuestionSamples samples = sampleQuestion(state, image, q, p, paint);
      r.multiDarkCounts[static_cast<std::size_t>(position)] = decideMulti(samples, p, lastThreshold);
      // Reliability 0 against the nomark minimum, as every question is judged.
      r.answers[index] = 0.0 > p.nomarkMin ? 1 : -1;
    } else if (layout.choiceCount > 1) {
      const SingleOutcome outcome = decideSingle(sampleQuestion(state, image, q, p, paint), p, lastThreshold);
      r.reliabilities[index] = outcome.reliability;
      r.markedCounts[index] = outcome.marked;
      r.answers[index] = outcome.reliability > p.nomarkMin ? outcome.choice + 1 : -1;
    }
  }
}

}  // namespace omr::engine
