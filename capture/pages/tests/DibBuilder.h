#pragma once
// Packed bitmaps as a scanner source hands them over, for tests: the 40-byte info header, the
// colour table, then rows bottom-up padded to 4 bytes.

#include <cstdint>
#include <vector>

namespace omr::capture::testing {

class DibBuilder {
 public:
  DibBuilder(int width, int height, int bits, std::int32_t pixelsPerMetre)
      : m_width(width), m_height(height), m_bits(bits) {
    u32(40);
    u32(std::uint32_t(width));
    u32(std::uint32_t(height));
    u16(1);
    u16(std::uint16_t(bits));
    u32(0);
    u32(std::uint32_t(rowBytes() * height));
    u32(std::uint32_t(pixelsPerMetre));
    u32(std::uint32_t(pixelsPerMetre));
    u32(0);
    u32(0);
    if (bits == 8) {
      for (int i = 0; i < 256; ++i) u32(std::uint32_t(i) * 0x010101u);
    } else if (bits == 1) {
      u32(0);
      u32(0xFFFFFF);
    }
    m_pixelsAt = m_bytes.size();
    m_bytes.resize(m_pixelsAt + rowBytes() * std::size_t(height));
  }

  // Sets a pixel of a 24-bit page (y counted from the top).
  DibBuilder& rgb(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* px = rowAt(y) + x * 3;
    px[0] = b;
    px[1] = g;
    px[2] = r;
    return *this;
  }
  // Sets a pixel of an 8-bit grey page.
  DibBuilder& grey(int x, int y, std::uint8_t value) {
    rowAt(y)[x] = value;
    return *this;
  }
  DibBuilder& fill(std::uint8_t value) {
    std::fill(m_bytes.begin() + std::ptrdiff_t(m_pixelsAt), m_bytes.end(), value);
    return *this;
  }

  const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

 private:
  std::size_t rowBytes() const {
    return (std::size_t(m_width) * std::size_t(m_bits) + 31) / 32 * 4;
  }
  std::uint8_t* rowAt(int y) {
    return m_bytes.data() + m_pixelsAt + rowBytes() * std::size_t(m_height - 1 - y);
  }
  void u16(std::uint16_t v) {
    m_bytes.push_back(std::uint8_t(v));
    m_bytes.push_back(std::uint8_t(v >> 8));
  }
  void u32(std::uint32_t v) {
    u16(std::uint16_t(v));
    u16(std::uint16_t(v >> 16));
  }

  int m_width;
  int m_height;
  int m_bits;
  std::size_t m_pixelsAt = 0;
  std::vector<std::uint8_t> m_bytes;
};

}  // namespace omr::capture::testing
