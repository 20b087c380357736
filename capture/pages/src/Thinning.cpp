// "細線化": binarise with the parameter, then peel the dark strokes down to lines one pixel
// wide. A pass has four sub-passes, one per side (north, south, east, west); each removes, all
// at once, the dark pixels that are open on that side, are not the end of a line (two or more
// dark neighbours) and are simple: removing them neither splits nor joins anything (Hilditch's
// crossing number is 1). Passes repeat until one removes nothing; the result is black lines on
// white.

#include <array>
#include <vector>

#include "RetouchEffects.h"

namespace omr::capture::effects {
namespace {

constexpr std::uint8_t kWhite = 255;
constexpr std::uint8_t kBlack = 0;

// The eight neighbours counter-clockwise from east: E, NE, N, NW, W, SW, S, SE.
constexpr std::array<int, 8> kDx = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr std::array<int, 8> kDy = {0, 1, 1, 1, 0, -1, -1, -1};
// The side each sub-pass opens: north, south, east, west as indices into the ring.
constexpr std::array<int, 4> kSides = {2, 6, 0, 4};

class Skeleton {
 public:
  Skeleton(const PackedBgr& in, int threshold) : m_width(in.width), m_height(in.height) {
    m_dark.resize(std::size_t(m_width) * std::size_t(m_height));
    for (int y = 0; y < m_height; ++y) {
      const std::uint8_t* px = in.row(y);
      for (int x = 0; x < m_width; ++x, px += 3) m_dark[index(x, y)] = greyOf(px) <= threshold;
    }
  }

  void thin() {
    bool removed = true;
    while (removed) {
      removed = false;
      for (int side : kSides) removed = peel(side) || removed;
    }
  }

  void writeTo(PackedBgr& out) const {
    for (int y = 0; y < m_height; ++y) {
      std::uint8_t* px = out.row(y);
      for (int x = 0; x < m_width; ++x, px += 3) {
        px[0] = px[1] = px[2] = m_dark[index(x, y)] ? kBlack : kWhite;
      }
    }
  }

 private:
  std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(m_width) + x; }

  bool darkAt(int x, int y) const {
    return x >= 0 && y >= 0 && x < m_width && y < m_height && m_dark[index(x, y)];
  }

  std::array<bool, 8> ring(int x, int y) const {
    std::array<bool, 8> around{};
    for (std::size_t i = 0; i < 8; ++i) around[i] = darkAt(x + kDx[i], y + kDy[i]);
    return around;
  }

  static bool removable(const std::array<bool, 8>& around, int side) {
    if (around[std::size_t(side)]) return false;
    int darkNeighbours = 0;
    int crossings = 0;
    for (std::size_t i = 0; i < 8; ++i) darkNeighbours += around[i];
    for (std::size_t i = 0; i < 8; i += 2) {
      crossings += !around[i] && (around[i + 1] || around[(i + 2) % 8]);
    }
    return darkNeighbours >= 2 && crossings == 1;
  }

  bool peel(int side) {
    m_marked.clear();
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) {
        if (m_dark[index(x, y)] && removable(ring(x, y), side)) m_marked.push_back(index(x, y));
      }
    }
    for (std::size_t i : m_marked) m_dark[i] = false;
    return !m_marked.empty();
  }

  int m_width;
  int m_height;
  std::vector<std::uint8_t> m_dark;
  std::vector<std::size_t> m_marked;
};

}  // namespace

void thinning(const PackedBgr& in, PackedBgr& out, int p) {
  Skeleton skeleton(in, p);
  skeleton.thin();
  skeleton.writeTo(out);
}

}  // namespace omr::capture::effects
