// Image areas, offsets, angles, scale and sharpen rates from arbitrary bytes: the cut-out steps
// must stay inside their buffers whatever the layout and options say.

#include <cstdint>
#include <cstring>

#include "CutOut.h"

namespace {

template <class T>
T take(const std::uint8_t*& data, std::size_t& size) {
  T value{};
  if (size >= sizeof value) {
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    size -= sizeof value;
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace omr::engine;
  static const omr::imaging::RgbImage page(97, 61, 128);
  ImageArea area;
  for (Point& corner : area.corners) {
    corner.x = take<std::int16_t>(data, size);
    corner.y = take<std::int16_t>(data, size);
  }
  const int dx = take<std::int16_t>(data, size);
  const int dy = take<std::int16_t>(data, size);
  const double angle = take<std::int16_t>(data, size) / 1000.0;
  const double rate = take<std::uint16_t>(data, size) / 1000.0;
  const int sharpen = take<std::int16_t>(data, size);
  const Box box = areaBox(area, dx, dy);
  // Keep single runs quick: sizes beyond this are covered by the unit tests' limits.
  if (static_cast<long long>(box.width) * box.height > 1'000'000 || rate > 4) return 0;
  const auto copied = copyBox(page.view(), box);
  if (!copied) return 0;
  const auto scaled = rotateAndScaleArea(*copied, angle, rate);
  if (scaled) (void)sharpenArea(*scaled, sharpen);
  return 0;
}
