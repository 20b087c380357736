#pragma once
// The pixel buffer every decoder fills and every writer reads: 3 bytes per pixel in R, G, B
// order, rows top-down with no padding. RgbImage owns the bytes; RgbView is the cheap
// non-owning window algorithms read through.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "omr/platform/Result.h"

namespace omr::imaging {

// Largest width or height any decoder accepts; also the bound RgbImage enforces.
inline constexpr int kMaxImageDimension = 20000;
// Largest pixel count any decoder accepts: an A3 page scanned at 600 dpi has 70 million. Above
// it a small compressed file could make every reading cost gigabytes.
inline constexpr std::int64_t kMaxImagePixels = 100'000'000;
inline constexpr int kBytesPerPixel = 3;

struct RgbView {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;  // bytes from one row to the next

  bool empty() const { return data == nullptr || width <= 0 || height <= 0; }
  const std::uint8_t* row(int y) const { return data + y * stride; }
};

class RgbImage {
 public:
  RgbImage() = default;
  // Throws std::invalid_argument for a size outside 1..kMaxImageDimension: callers that take
  // sizes from untrusted data use tryCreate instead.
  RgbImage(int width, int height, std::uint8_t fill = 0);

  // The non-throwing form: an Error for a bad size or when the memory cannot be had.
  static platform::Result<RgbImage> tryCreate(int width, int height,
                                              std::uint8_t fill = 0) noexcept;

  // Move-only: a page image is tens of megabytes, so copies are made on purpose with clone().
  RgbImage(RgbImage&&) noexcept = default;
  RgbImage& operator=(RgbImage&&) noexcept = default;
  RgbImage(const RgbImage&) = delete;
  RgbImage& operator=(const RgbImage&) = delete;
  RgbImage clone() const;

  int width() const { return m_width; }
  int height() const { return m_height; }
  std::ptrdiff_t stride() const { return std::ptrdiff_t{m_width} * kBytesPerPixel; }
  bool empty() const { return m_pixels.empty(); }

  std::uint8_t* data() { return m_pixels.data(); }
  const std::uint8_t* data() const { return m_pixels.data(); }
  std::size_t sizeBytes() const { return m_pixels.size(); }
  std::uint8_t* row(int y) { return data() + y * stride(); }
  const std::uint8_t* row(int y) const { return data() + y * stride(); }
  std::uint8_t* pixel(int x, int y) { return row(y) + x * kBytesPerPixel; }
  const std::uint8_t* pixel(int x, int y) const { return row(y) + x * kBytesPerPixel; }

  RgbView view() const { return {data(), m_width, m_height, stride()}; }

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint8_t> m_pixels;
};

}  // namespace omr::imaging
