#include "MarkSearch.h"

#include "EngineState.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace omr::engine {
namespace {

// Candidate positions and disc offsets all lie on one lattice of step s, so every pixel the
// search may look at is (x0 - R + s * col, y0 - R + s * row) for small non-negative col, row.
struct Lattice {
  int step;
  int firstX;  // first candidate
  int firstY;
  int candidatesX;
  int candidatesY;
  int offsets;  // disc offsets per axis: -R, -R + s, ... < R
};

// A window this far from the origin cannot reach any pixel of an image (at most 20000 pixels a
// side), so every count there is 0 and the search keeps its start value; checking first keeps
// the arithmetic below far from overflow.
bool windowCannotReachImage(Point layout) {
  constexpr int kReach = 4 * imaging::kMaxImageDimension;
  return layout.x < -kReach || layout.x > kReach || layout.y < -kReach || layout.y > kReach;
}

int countFrom(int first, int end, int step) { return first < end ? (end - first + step - 1) / step : 0; }

Lattice makeLattice(Point layout, const MarkSearchParams& p) {
  const SearchWindow window = searchWindow(p);
  const int step = p.highResolution ? 2 : 1;
  Lattice l{};
  l.step = step;
  l.firstX = layout.x - window.horizontal / 2;
  l.firstY = layout.y - window.vertical / 2;
  l.candidatesX = countFrom(l.firstX, layout.x + window.horizontal / 2, step);
  l.candidatesY = countFrom(l.firstY, layout.y + window.vertical / 2, step);
  l.offsets = countFrom(-p.radius, p.radius, step);
  return l;
}

bool isDark(const imaging::RgbView& image, long long x, long long y, int darkBelow) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
  return image.row(static_cast<int>(y))[x * imaging::kBytesPerPixel] < darkBelow;
}

// For disc row n (t = -R + s*n), the range of offset indices j (u = -R + s*j) with
// t*t + u*u <= R*R; empty when first > last.
struct OffsetRange {
  int first;
  int last;
};

std::vector<OffsetRange> discRows(const Lattice& l, int radius) {
  std::vector<OffsetRange> rows(static_cast<std::size_t>(l.offsets));
  const long long r2 = static_cast<long long>(radius) * radius;
  for (int n = 0; n < l.offsets; ++n) {
    const long long t = -radius + static_cast<long long>(l.step) * n;
    OffsetRange range{l.offsets, -1};
    for (int j = 0; j < l.offsets; ++j) {
      const long long u = -radius + static_cast<long long>(l.step) * j;
      if (t * t + u * u <= r2) {
        range.first = std::min(range.first, j);
        range.last = j;
      }
    }
    rows[static_cast<std::size_t>(n)] = range;
  }
  return rows;
}

}  // namespace

SearchWindow searchWindow(const MarkSearchParams& p) {
  SearchWindow window = p.wideWindow ? SearchWindow{150, 250} : SearchWindow{100, 125};
  if (p.doubledWindow) {
    window.horizontal *= 2;
    window.vertical *= 2;
  }
  return window;
}

int markThreshold(int radius, double rate, bool highResolution) {
  double threshold = 3.14 * radius * radius * rate;
  if (highResolution) threshold /= 4;
  return static_cast<int>(std::trunc(threshold));
}

FoundMark searchMarkBruteForce(const imaging::RgbView& image, Point layout,
                               const MarkSearchParams& p) {
  if (windowCannotReachImage(layout)) return FoundMark{};
  const Lattice l = makeLattice(layout, p);
  const long long r2 = static_cast<long long>(p.radius) * p.radius;
  FoundMark best;
  for (int m = 0; m < l.candidatesY; ++m) {
    const int y = l.firstY + l.step * m;
    for (int i = 0; i < l.candidatesX; ++i) {
      const int x = l.firstX + l.step * i;
      int count = 0;
      for (int t = -p.radius; t < p.radius; t += l.step) {
        for (int u = -p.radius; u < p.radius; u += l.step) {
          if (static_cast<long long>(t) * t + static_cast<long long>(u) * u <= r2 &&
              isDark(image, static_cast<long long>(x) + u, static_cast<long long>(y) + t, p.darkBelow)) {
            ++count;
          }
        }
      }
      if (count > best.count) best = FoundMark{{x, y}, count};
    }
  }
  return best;
}

FoundMark searchMark(const imaging::RgbView& image, Point layout, const MarkSearchParams& p) {
  if (windowCannotReachImage(layout)) return FoundMark{};
  const Lattice l = makeLattice(layout, p);
  if (l.candidatesX == 0 || l.candidatesY == 0 || l.offsets == 0) return FoundMark{};
  // Prefix sums of the dark mask over the lattice: prefix[row][col] counts dark pixels of
  // lattice row `row` in lattice columns 0 .. col-1.
  const int cols = l.candidatesX + l.offsets - 1;
  const int rows = l.candidatesY + l.offsets - 1;
  const auto stride = static_cast<std::size_t>(cols) + 1;
  std::vector<int> prefix(static_cast<std::size_t>(rows) * stride, 0);
  const long long x0 = static_cast<long long>(l.firstX) - p.radius;
  const long long y0 = static_cast<long long>(l.firstY) - p.radius;
  for (int row = 0; row < rows; ++row) {
    int* sums = &prefix[static_cast<std::size_t>(row) * stride];
    const long long y = y0 + static_cast<long long>(l.step) * row;
    for (int col = 0; col < cols; ++col) {
      sums[col + 1] = sums[col] + isDark(image, x0 + static_cast<long long>(l.step) * col, y, p.darkBelow);
    }
  }

  const std::vector<OffsetRange> disc = discRows(l, p.radius);
  FoundMark best;
  for (int m = 0; m < l.candidatesY; ++m) {
    for (int i = 0; i < l.candidatesX; ++i) {
      int count = 0;
      for (int n = 0; n < l.offsets; ++n) {
        const OffsetRange range = disc[static_cast<std::size_t>(n)];
        if (range.first > range.last) continue;
        const int* sums = &prefix[static_cast<std::size_t>(m + n) * stride];
        count += sums[i + range.last + 1] - sums[i + range.first];
      }
      if (count > best.count) {
        best = FoundMark{{l.firstX + l.step * i, l.firstY + l.step * m}, count};
      }
    }
  }
  return best;
}

void paintSearchedDiscs(imaging::RgbImage& image, Point layout, const MarkSearchParams& p) {
  if (windowCannotReachImage(layout)) return;
  const Lattice l = makeLattice(layout, p);
  const int cols = l.candidatesX + l.offsets - 1;
  const int rows = l.candidatesY + l.offsets - 1;
  if (cols <= 0 || rows <= 0) return;
  // Mark the lattice positions any candidate's disc covers, then tint them once.
  std::vector<char> covered(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0);
  const std::vector<OffsetRange> disc = discRows(l, p.radius);
  for (int m = 0; m < l.candidatesY; ++m) {
    for (int n = 0; n < l.offsets; ++n) {
      const OffsetRange range = disc[static_cast<std::size_t>(n)];
      if (range.first > range.last) continue;
      char* row = &covered[static_cast<std::size_t>(m + n) * static_cast<std::size_t>(cols)];
      // Union over the candidates of this row: columns first .. last + candidatesX - 1.
      std::fill(row + range.first, row + range.last + l.candidatesX, 1);
    }
  }
  const long long x0 = static_cast<long long>(l.firstX) - p.radius;
  const long long y0 = static_cast<long long>(l.firstY) - p.radius;
  for (int row = 0; row < rows; ++row) {
    const long long y = y0 + static_cast<long long>(l.step) * row;
    if (y < 0 || y >= image.height()) continue;
    for (int col = 0; col < cols; ++col) {
      const long long x = x0 + static_cast<long long>(l.step) * col;
      if (x < 0 || x >= image.width() || !covered[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col)]) continue;
      image.pixel(static_cast<int>(x), static_cast<int>(y))[2] = kPaintBlue;
    }
  }
}

}  // namespace omr::engine
