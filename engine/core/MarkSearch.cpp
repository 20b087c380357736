#include "MarkSearch.h"

#include "EngineState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace omr::engine {
namespace {

// Candidate positions and disc offsets all lie on one lattice of step s, so every pixel the
// search may look at is (x0 + s * col, y0 + s * row) for non-negative col, row, where (x0, y0)
// is the first candidate moved up and left by R. Only the part of that lattice inside the image
// is ever read, so the work and memory of a search are bounded by the image, whatever the
// radius.
struct Lattice {
  int step;
  int firstX;  // first candidate
  int firstY;
  int candidatesX;
  int candidatesY;
  long long offsets;  // disc offsets per axis: -R, -R + s, ... < R; 0 for R <= 0
  long long x0;
  long long y0;
};

// A window this far from the origin cannot reach any pixel of an image (at most 20000 pixels a
// side) through the window alone; checking first keeps the candidate arithmetic far from
// overflow. (A disc of a huge radius could still reach the image from there, but counts that
// only such a disc produces would make every candidate of the window equal anyway.)
bool windowCannotReachImage(Point layout) {
  constexpr int kReach = 4 * imaging::kMaxImageDimension;
  return layout.x < -kReach || layout.x > kReach || layout.y < -kReach || layout.y > kReach;
}

long long countFrom(long long first, long long end, long long step) {
  return first < end ? (end - first + step - 1) / step : 0;
}

Lattice makeLattice(Point layout, const MarkSearchParams& p) {
  const SearchWindow window = searchWindow(p);
  const int step = p.highResolution ? 2 : 1;
  Lattice l{};
  l.step = step;
  l.firstX = layout.x - window.horizontal / 2;
  l.firstY = layout.y - window.vertical / 2;
  l.candidatesX = static_cast<int>(countFrom(l.firstX, layout.x + window.horizontal / 2, step));
  l.candidatesY = static_cast<int>(countFrom(l.firstY, layout.y + window.vertical / 2, step));
  l.offsets = countFrom(-static_cast<long long>(p.radius), p.radius, step);
  l.x0 = static_cast<long long>(l.firstX) - p.radius;
  l.y0 = static_cast<long long>(l.firstY) - p.radius;
  return l;
}

bool isDark(const imaging::RgbView& image, long long x, long long y, int darkBelow) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
  return image.row(static_cast<int>(y))[x * imaging::kBytesPerPixel] < darkBelow;
}

// Lattice indices [first, end) whose positions origin + step * k lie in 0 .. size - 1, out of
// the `count` indices the search uses.
struct IndexSpan {
  long long first;
  long long end;
  long long size() const { return end > first ? end - first : 0; }
};

long long ceilDiv(long long a, long long b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); }

IndexSpan insideImage(long long origin, long long count, int step, int size) {
  const long long first = origin >= 0 ? 0 : ceilDiv(-origin, step);
  const long long end = std::min(count, ceilDiv(size - origin, step));
  return IndexSpan{first, std::max(first, end)};
}

// Largest w with w * w <= v, for 0 <= v < 2^62.
long long isqrt(long long v) {
  auto w = static_cast<long long>(std::sqrt(static_cast<double>(v)));
  while (w > 0 && w * w > v) --w;
  while ((w + 1) * (w + 1) <= v) ++w;
  return w;
}

// For disc row n (t = -R + s*n), the offset indices j (u = -R + s*j, 0 <= j < offsets) with
// t*t + u*u <= R*R: exactly first .. last.
struct OffsetRange {
  long long first;
  long long last;
};

OffsetRange discRow(const Lattice& l, int radius, long long n) {
  const long long r = radius;
  const long long t = -r + l.step * n;
  const long long w = isqrt(r * r - t * t);  // |t| <= R on the lattice
  return OffsetRange{ceilDiv(r - w, l.step), std::min(l.offsets - 1, (r + w) / l.step)};
}

// The part of the lattice inside the image, with the disc rows any candidate can place on it.
struct ClippedLattice {
  Lattice lattice;
  IndexSpan rows;  // lattice rows inside the image
  IndexSpan cols;  // lattice columns inside the image
  long long firstDiscRow = 0;
  std::vector<OffsetRange> discRows;  // disc rows firstDiscRow, firstDiscRow + 1, ...
  long long widestDiscRow = 0;        // most offsets in one disc row
  long long leftmost = std::numeric_limits<long long>::max();  // smallest offset of any disc row
  long long rightmost = std::numeric_limits<long long>::min();  // largest

  ClippedLattice(const imaging::RgbView& image, Point layout, const MarkSearchParams& p)
      : lattice(makeLattice(layout, p)) {
    const Lattice& l = lattice;
    const long long span = l.offsets > 0 ? l.offsets - 1 : -1;
    rows = insideImage(l.y0, l.candidatesY + span, l.step, image.height);
    cols = insideImage(l.x0, l.candidatesX + span, l.step, image.width);
    if (l.offsets == 0 || rows.size() == 0 || cols.size() == 0) {
      rows = cols = IndexSpan{0, 0};
      return;
    }
    // Disc row n of candidate row m lies on lattice row m + n.
    firstDiscRow = std::max(0LL, rows.first - (l.candidatesY - 1));
    const long long endDiscRow = std::min(l.offsets, rows.end);
    discRows.reserve(static_cast<std::size_t>(endDiscRow - firstDiscRow));
    for (long long n = firstDiscRow; n < endDiscRow; ++n) {
      discRows.push_back(discRow(l, p.radius, n));
      const OffsetRange& range = discRows.back();
      if (range.first > range.last) continue;
      widestDiscRow = std::max(widestDiscRow, range.last - range.first + 1);
      leftmost = std::min(leftmost, range.first);
      rightmost = std::max(rightmost, range.last);
    }
  }

  bool empty() const { return rows.size() == 0; }
  const OffsetRange& disc(long long n) const {
    return discRows[static_cast<std::size_t>(n - firstDiscRow)];
  }
  // Disc rows n of candidate row m that fall on lattice rows inside the image: [first, end).
  IndexSpan discRowsInside(long long m) const {
    return IndexSpan{std::max(firstDiscRow, rows.first - m),
                     std::min(firstDiscRow + static_cast<long long>(discRows.size()), rows.end - m)};
  }
};

// Per lattice row inside the image, prefix sums of the dark test over its columns inside the
// image, and prefix sums of the rows' totals. A row holds at most 20000 pixels, so 16 bits
// suffice for its sums.
class DarkPrefixSums {
 public:
  static_assert(imaging::kMaxImageDimension <= 0xFFFF);

  DarkPrefixSums(const imaging::RgbView& image, const ClippedLattice& c, int darkBelow)
      : m_cols(c.cols),
        m_stride(static_cast<std::size_t>(c.cols.size()) + 1),
        m_sums(static_cast<std::size_t>(c.rows.size()) * m_stride, 0),
        m_rowTotals(static_cast<std::size_t>(c.rows.size()) + 1, 0) {
    const Lattice& l = c.lattice;
    for (long long r = 0; r < c.rows.size(); ++r) {
      std::uint16_t* sums = &m_sums[static_cast<std::size_t>(r) * m_stride];
      const long long y = l.y0 + l.step * (c.rows.first + r);
      for (long long k = 0; k < c.cols.size(); ++k) {
        const long long x = l.x0 + l.step * (c.cols.first + k);
        sums[k + 1] = static_cast<std::uint16_t>(sums[k] + isDark(image, x, y, darkBelow));
      }
      m_rowTotals[static_cast<std::size_t>(r) + 1] = m_rowTotals[static_cast<std::size_t>(r)] + sums[c.cols.size()];
    }
    m_firstRow = c.rows.first;
  }

  // Dark pixels of lattice row `row` in lattice columns first .. last (any values; the part
  // outside the image counts nothing).
  int count(long long row, long long first, long long last) const {
    const std::uint16_t* sums = &m_sums[static_cast<std::size_t>(row - m_firstRow) * m_stride];
    const long long from = std::clamp(first, m_cols.first, m_cols.end) - m_cols.first;
    const long long to = std::clamp(last + 1, m_cols.first, m_cols.end) - m_cols.first;
    return from < to ? sums[to] - sums[from] : 0;
  }
  // The same for columns first <= last that all lie inside the image.
  int countInside(long long row, long long first, long long last) const {
    const std::uint16_t* sums = &m_sums[static_cast<std::size_t>(row - m_firstRow) * m_stride];
    return sums[last + 1 - m_cols.first] - sums[first - m_cols.first];
  }
  // Dark pixels of the lattice rows first .. end - 1, all columns inside the image.
  int total(long long first, long long end) const {
    return m_rowTotals[static_cast<std::size_t>(end - m_firstRow)] -
           m_rowTotals[static_cast<std::size_t>(first - m_firstRow)];
  }

 private:
  IndexSpan m_cols;
  std::size_t m_stride;
  std::vector<std::uint16_t> m_sums;
  std::vector<int> m_rowTotals;
  long long m_firstRow = 0;
};

// For candidate column i, the disc rows whose range covers every column inside the image. The
// half-width of a disc row first grows, then shrinks, so these rows are one run: the run's
// rows are counted as whole rows, in one step.
// Dark pixels of disc rows first .. end - 1 of the candidate (m, i), row by row. Without
// clipping every column the rows reach must lie inside the image.
template <bool clipping>
int countDiscRows(const ClippedLattice& c, const DarkPrefixSums& dark, long long m, long long i,
                  long long first, long long end) {
  int count = 0;
  for (long long n = first; n < end; ++n) {
    const OffsetRange& range = c.disc(n);
    if constexpr (clipping) {
      count += dark.count(m + n, i + range.first, i + range.last);
    } else if (range.first <= range.last) {
      count += dark.countInside(m + n, i + range.first, i + range.last);
    }
  }
  return count;
}

IndexSpan wholeRowsOf(const ClippedLattice& c, long long i) {
  const auto spansImage = [&](const OffsetRange& range) {
    return i + range.first <= c.cols.first && i + range.last >= c.cols.end - 1;
  };
  const auto begin = c.discRows.begin();
  const auto first = std::find_if(begin, c.discRows.end(), spansImage);
  const auto end = std::find_if_not(first, c.discRows.end(), spansImage);
  return IndexSpan{c.firstDiscRow + (first - begin), c.firstDiscRow + (end - begin)};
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
  // A threshold beyond any count (or not a number, from a rate such as "nan") finds no mark.
  if (!(threshold < static_cast<double>(std::numeric_limits<int>::max()))) {
    return std::numeric_limits<int>::max();
  }
  if (threshold < static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(std::trunc(threshold));
}

FoundMark searchMarkBruteForce(const imaging::RgbView& image, Point layout,
                               const MarkSearchParams& p) {
  if (windowCannotReachImage(layout)) return FoundMark{};
  const Lattice l = makeLattice(layout, p);
  const long long r = p.radius;
  FoundMark best;
  for (int m = 0; m < l.candidatesY; ++m) {
    const int y = l.firstY + l.step * m;
    for (int i = 0; i < l.candidatesX; ++i) {
      const int x = l.firstX + l.step * i;
      int count = 0;
      for (long long t = -r; t < r; t += l.step) {
        for (long long u = -r; u < r; u += l.step) {
          if (t * t + u * u <= r * r && isDark(image, x + u, y + t, p.darkBelow)) ++count;
        }
      }
      if (count > best.count) best = FoundMark{{x, y}, count};
    }
  }
  return best;
}

FoundMark searchMark(const imaging::RgbView& image, Point layout, const MarkSearchParams& p) {
  if (windowCannotReachImage(layout)) return FoundMark{};
  const ClippedLattice c(image, layout, p);
  if (c.empty()) return FoundMark{};
  const Lattice& l = c.lattice;
  const DarkPrefixSums dark(image, c, p.darkBelow);
  // Usually the disc is far narrower than the image and no row spans it.
  std::vector<IndexSpan> wholeRows(static_cast<std::size_t>(l.candidatesX), IndexSpan{0, 0});
  if (c.widestDiscRow >= c.cols.size()) {
    for (int i = 0; i < l.candidatesX; ++i) wholeRows[static_cast<std::size_t>(i)] = wholeRowsOf(c, i);
  }

  FoundMark best;
  for (int m = 0; m < l.candidatesY; ++m) {
    const IndexSpan inside = c.discRowsInside(m);
    for (int i = 0; i < l.candidatesX; ++i) {
      // The disc rows inside the image are counted as whole rows where the disc spans every
      // column inside, row by row before and after that run.
      const IndexSpan whole = wholeRows[static_cast<std::size_t>(i)];
      long long wholeFirst = std::max(inside.first, whole.first);
      long long wholeEnd = std::min(inside.end, whole.end);
      if (wholeFirst >= wholeEnd) wholeFirst = wholeEnd = std::max(inside.first, inside.end);
      int count = wholeFirst < wholeEnd ? dark.total(m + wholeFirst, m + wholeEnd) : 0;
      const bool clipped =
          c.widestDiscRow == 0 || i + c.leftmost < c.cols.first || i + c.rightmost >= c.cols.end;
      const auto countRows = clipped ? countDiscRows<true> : countDiscRows<false>;
      count += countRows(c, dark, m, i, inside.first, wholeFirst);
      count += countRows(c, dark, m, i, wholeEnd, inside.end);
      if (count > best.count) {
        best = FoundMark{{l.firstX + l.step * i, l.firstY + l.step * m}, count};
      }
    }
  }
  return best;
}

void paintSearchedDiscs(imaging::RgbImage& image, Point layout, const MarkSearchParams& p) {
  if (windowCannotReachImage(layout)) return;
  const ClippedLattice c(image.view(), layout, p);
  if (c.empty()) return;
  const Lattice& l = c.lattice;
  // Per lattice row, the union of the column ranges the candidates' discs cover on it, as
  // starts and ends counted over the columns inside the image.
  std::vector<int> starts(static_cast<std::size_t>(c.cols.size()) + 1);
  for (long long row = c.rows.first; row < c.rows.end; ++row) {
    std::fill(starts.begin(), starts.end(), 0);
    const long long firstM = std::max(0LL, row - (c.firstDiscRow + static_cast<long long>(c.discRows.size()) - 1));
    const long long endM = std::min<long long>(l.candidatesY, row - c.firstDiscRow + 1);
    for (long long m = firstM; m < endM; ++m) {
      const OffsetRange range = c.disc(row - m);
      if (range.first > range.last) continue;
      // Union over the candidates of this row: columns first .. last + candidatesX - 1.
      const long long from = std::max(range.first, c.cols.first);
      const long long to = std::min(range.last + l.candidatesX - 1, c.cols.end - 1);
      if (from > to) continue;
      ++starts[static_cast<std::size_t>(from - c.cols.first)];
      --starts[static_cast<std::size_t>(to + 1 - c.cols.first)];
    }
    const auto y = static_cast<int>(l.y0 + l.step * row);
    int covering = 0;
    for (long long col = c.cols.first; col < c.cols.end; ++col) {
      covering += starts[static_cast<std::size_t>(col - c.cols.first)];
      if (covering > 0) image.pixel(static_cast<int>(l.x0 + l.step * col), y)[2] = kPaintBlue;
    }
  }
}

}  // namespace omr::engine
