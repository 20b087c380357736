#pragma once
// Deterministic randomness for generated sheets. std::mt19937's output is fixed by the
// standard, but the standard distributions are not, so every distribution is written here:
// the same seed gives the same sheet with any standard library.

#include <cstdint>
#include <random>

namespace omr::sheetgen {

// Independent streams of one seed, so that e.g. a change in the answers does not change the
// scanner noise.
enum class RandomStream : std::uint32_t { Answers = 1, Pencil = 2, Scanner = 3 };

class Random {
 public:
  Random(std::uint32_t seed, RandomStream stream);

  std::uint32_t next() { return static_cast<std::uint32_t>(m_engine()); }
  // Uniform in [low, high], both included; low when high < low.
  int uniformInt(int low, int high);
  // Uniform in [0, 1) with 32 bits of resolution.
  double uniform01();
  double uniform(double low, double high) { return low + (high - low) * uniform01(); }
  bool chance(double probability) { return uniform01() < probability; }
  // Mean 0, standard deviation 1, from the sum of four uniform bytes of one draw: bell-shaped
  // and bounded (|value| < 3.5), cheap enough for every pixel of a page.
  double gaussianish();

 private:
  std::mt19937 m_engine;
};

}  // namespace omr::sheetgen
