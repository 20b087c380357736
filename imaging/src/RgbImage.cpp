/*
 * Creates and copies RgbImage pixel buffers. The throwing constructor and the noexcept tryCreate
 * share one size rule: both sides must lie in 1..kMaxImageDimension. tryCreate checks it first and
 * turns both a bad size and a failed allocation into an Error.
 */
#include "omr/imaging/RgbImage.h"

#include <new>
#include <stdexcept>
#include <string>

namespace omr::imaging {
namespace {

bool validSize(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxImageDimension && height <= kMaxImageDimension;
}

std::string sizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

RgbImage::RgbImage(int width, int height, std::uint8_t fill) {
  if (!validSize(width, height)) {
    throw std::invalid_argument("image size out of range: " + sizeText(width, height));
  }
  // Multiplied in size_t so large images do not overflow int.
  m_pixels.assign(
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel, fill);
  m_width = width;
  m_height = height;
}

platform::Result<RgbImage> RgbImage::tryCreate(int width, int height, std::uint8_t fill) noexcept {
  try {
    if (!validSize(width, height)) {
      return platform::Error{"image size out of range: " + sizeText(width, height)};
    }
    return RgbImage(width, height, fill);
  } catch (const std::bad_alloc&) {
    return platform::Error{"out of memory for a " + sizeText(width, height) + " image"};
  }
}

// Copies the dimensions and the whole pixel buffer.
RgbImage RgbImage::clone() const {
  RgbImage copy;
  copy.m_width = m_width;
  copy.m_height = m_height;
  copy.m_pixels = m_pixels;
  return copy;
}

}  // namespace omr::imaging
