/*
 * Maps each of the 16 QbColor values to its 24-bit colour value.
 */
#include "omr/reader/QbColor.h"

#include <array>

namespace omr::reader {

std::uint32_t qbColorRgb(QbColor color) {
  static constexpr std::array<std::uint32_t, 16> kRgb{
      0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
      0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
  };
  // The mask keeps the index within 0–15, so any value picks a table entry.
  return kRgb[static_cast<std::size_t>(color) & 0x0F];
}

}  // namespace omr::reader
