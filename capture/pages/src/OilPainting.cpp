// "油絵": every pixel takes the mean colour of the most common brightness level in the square
// around it. The square's radius grows with the parameter (p ÷ 31.875 + 1: 1 to 9 pixels); the
// levels are the grey value in 32 steps. A histogram slides along each row, so the cost per
// pixel grows with the radius, not with its square.

#include <algorithm>
#include <array>
#include <vector>

#include "RetouchEffects.h"

namespace omr::capture::effects {
namespace {

constexpr double kParameterPerRadiusStep = 31.875;
constexpr int kLevelShift = 3;  // 256 grey values in 32 levels
constexpr int kLevels = 256 >> kLevelShift;

struct Histogram {
  std::array<int, kLevels> counts{};
  std::array<std::array<long, 3>, kLevels> sums{};

  void change(int level, const std::uint8_t* bgr, int sign) {
    counts[std::size_t(level)] += sign;
    for (int c = 0; c < 3; ++c) sums[std::size_t(level)][std::size_t(c)] += sign * bgr[c];
  }
  // The mean colour of the most common level (the darker one on a tie).
  void writeMode(std::uint8_t* to) const {
    const auto mode = std::size_t(std::max_element(counts.begin(), counts.end()) - counts.begin());
    for (std::size_t c = 0; c < 3; ++c) to[c] = std::uint8_t(sums[mode][c] / counts[mode]);
  }
};

class OilPainter {
 public:
  OilPainter(const PackedBgr& in, int radius) : m_in(in), m_radius(radius) {
    m_levels.resize(std::size_t(in.width) * std::size_t(in.height));
    for (int y = 0; y < in.height; ++y) {
      const std::uint8_t* px = in.row(y);
      for (int x = 0; x < in.width; ++x, px += 3) {
        m_levels[index(x, y)] = std::uint8_t(greyOf(px) >> kLevelShift);
      }
    }
  }

  void paintRow(int y, std::uint8_t* to) const {
    const int top = std::max(0, y - m_radius);
    const int bottom = std::min(m_in.height - 1, y + m_radius);
    Histogram histogram;
    for (int x = 0; x <= std::min(m_radius, m_in.width - 1); ++x) {
      changeColumn(histogram, x, top, bottom, +1);
    }
    for (int x = 0; x < m_in.width; ++x, to += 3) {
      histogram.writeMode(to);
      if (x - m_radius >= 0) changeColumn(histogram, x - m_radius, top, bottom, -1);
      if (x + m_radius + 1 < m_in.width) changeColumn(histogram, x + m_radius + 1, top, bottom, +1);
    }
  }

 private:
  std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(m_in.width) + x; }

  void changeColumn(Histogram& histogram, int x, int top, int bottom, int sign) const {
    for (int y = top; y <= bottom; ++y) {
      histogram.change(m_levels[index(x, y)], m_in.row(y) + x * 3, sign);
    }
  }

  const PackedBgr& m_in;
  int m_radius;
  std::vector<std::uint8_t> m_levels;
};

}  // namespace

void oilPainting(const PackedBgr& in, PackedBgr& out, int p) {
  const OilPainter painter(in, static_cast<int>(p / kParameterPerRadiusStep) + 1);
  for (int y = 0; y < in.height; ++y) painter.paintRow(y, out.row(y));
}

}  // namespace omr::capture::effects
