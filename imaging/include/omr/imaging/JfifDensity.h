#pragma once
// The resolution a JPEG's JFIF header declares, read the way the recognition engine has
// always read it: only from files named .jpg or .jpeg, only from a JFIF APP0 segment right
// after the start-of-image marker, and with the density unit ignored.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace omr::imaging {

struct JfifDensity {
  bool found = false;
  int x = -1;
  int y = -1;
};

// Looks at the first bytes of the content only: "JFIF" at bytes 6..9, densities big-endian at
// bytes 14..15 (x) and 16..17 (y).
JfifDensity readJfifDensity(std::span<const std::uint8_t> bytes);

// Not found unless the lower-cased name ends in ".jpg" or ".jpeg" and the file is a regular
// file that can be read; a pipe or device of that name is not opened for reading.
JfifDensity readJfifDensity(const std::filesystem::path& path);

// The same JPEG declaring dotsPerInchX x dotsPerInchY in dots per inch: the JFIF header right
// after the start-of-image marker is changed, or one is put there; the coded image is copied
// untouched. Empty when the bytes do not start with a JPEG start-of-image marker.
std::vector<std::uint8_t> withJfifDensity(std::span<const std::uint8_t> bytes, int dotsPerInchX, int dotsPerInchY);

}  // namespace omr::imaging
