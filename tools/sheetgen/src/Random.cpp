#include "omr/sheetgen/Random.h"

#include <cmath>

namespace omr::sheetgen {
namespace {

// Spreads consecutive seeds and stream numbers far apart in the engine's seed space.
constexpr std::uint32_t kStreamSpread = 0x9E3779B9u;

// The sum of four bytes has mean 4 * 127.5 and variance 4 * (256^2 - 1) / 12.
constexpr double kByteSumMean = 510.0;
const double kByteSumDeviation = std::sqrt(4.0 * (256.0 * 256.0 - 1.0) / 12.0);

}  // namespace

Random::Random(std::uint32_t seed, RandomStream stream)
    : m_engine(seed ^ (static_cast<std::uint32_t>(stream) * kStreamSpread)) {}

int Random::uniformInt(int low, int high) {
  if (high <= low) return low;
  const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = (std::uint64_t{1} << 32) / range * range;
  std::uint64_t draw = next();
  while (draw >= limit) draw = next();
  return static_cast<int>(static_cast<std::int64_t>(low) + static_cast<std::int64_t>(draw % range));
}

double Random::uniform01() { return next() / 4294967296.0; }

double Random::gaussianish() {
  const std::uint32_t draw = next();
  const int sum =
      static_cast<int>((draw & 0xFF) + ((draw >> 8) & 0xFF) + ((draw >> 16) & 0xFF) + (draw >> 24));
  return (sum - kByteSumMean) / kByteSumDeviation;
}

}  // namespace omr::sheetgen
