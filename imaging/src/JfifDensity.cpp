/*
 * Reads and sets the resolution stored in a JPEG's JFIF APP0 header, in dots per inch.
 * readJfifDensity recognises a JFIF segment only when it directly follows SOI, finding "JFIF" six
 * bytes in and the two big-endian densities at fixed offsets. The path overload first filters by
 * extension and reads only the first 20 bytes. withJfifDensity reuses the same test. A file that
 * already has such a header is copied and patched in place; any other JPEG has its SOI replaced by
 * a fixed SOI-plus-APP0 prefix, and then the unit and both densities are written.
 */
#include "omr/imaging/JfifDensity.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "FileIo.h"

namespace omr::imaging {
namespace {

constexpr std::size_t kHeaderBytesRead = 20;
constexpr std::size_t kTagOffset = 6;  // after SOI (2), APP0 marker (2) and length (2)
constexpr std::array<std::uint8_t, 4> kJfifTag{'J', 'F', 'I', 'F'};
constexpr std::size_t kDensityXOffset = 14;
constexpr std::size_t kDensityYOffset = 16;

int bigEndian16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  // Two bytes read as a big-endian value: 0x01, 0x2C gives 300. Callers check the length first.
  return bytes[offset] * 256 + bytes[offset + 1];
}

bool hasJpegName(const std::filesystem::path& path) {
  std::string name = path.filename().string();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The name is lowercased first, so "PAGE.JPG" matches; other extensions such as ".jfif" do not.
  return name.ends_with(".jpg") || name.ends_with(".jpeg");
}

constexpr std::size_t kUnitOffset = 13;
constexpr std::uint8_t kUnitDotsPerInch = 1;
// SOI, then APP0 of length 16: "JFIF\0", version 1.01, unit, densities, no thumbnail.
constexpr std::array<std::uint8_t, 20> kJfifStart{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1,
                                                  kUnitDotsPerInch, 0, 0, 0, 0, 0, 0};

void putBigEndian16(std::vector<std::uint8_t>& bytes, std::size_t offset, int value) {
  bytes[offset] = static_cast<std::uint8_t>(value >> 8);
  bytes[offset + 1] = static_cast<std::uint8_t>(value);
}

}  // namespace

std::vector<std::uint8_t> withJfifDensity(std::span<const std::uint8_t> bytes, int dotsPerInchX, int dotsPerInchY) {
  if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return {};
  std::vector<std::uint8_t> out;
  if (readJfifDensity(bytes).found) {
    out.assign(bytes.begin(), bytes.end());
  } else {
    // The 20-byte prefix replaces the 2-byte SOI, so a 1000-byte input gives 1018 bytes.
    out.reserve(bytes.size() + kJfifStart.size() - 2);
    out.assign(kJfifStart.begin(), kJfifStart.end());
    out.insert(out.end(), bytes.begin() + 2, bytes.end());
  }
  // The unit is written even on an existing header, so any other unit stored there is replaced by
  // dots per inch.
  out[kUnitOffset] = kUnitDotsPerInch;
  // Clamped to the 16-bit field: -5 becomes 0 and 70000 becomes 65535.
  putBigEndian16(out, kDensityXOffset, std::clamp(dotsPerInchX, 0, 0xFFFF));
  putBigEndian16(out, kDensityYOffset, std::clamp(dotsPerInchY, 0, 0xFFFF));
  return out;
}

JfifDensity readJfifDensity(std::span<const std::uint8_t> bytes) {
  // Eighteen bytes reach the end of the Y density.
  if (bytes.size() < kDensityYOffset + 2) return {};
  if (!std::equal(kJfifTag.begin(), kJfifTag.end(), bytes.begin() + kTagOffset)) return {};
  return {true, bigEndian16(bytes, kDensityXOffset), bigEndian16(bytes, kDensityYOffset)};
}

JfifDensity readJfifDensity(const std::filesystem::path& path) {
  if (!hasJpegName(path)) return {};
  // A pipe or device named like a JPEG has no density; it is never waited on.
  const auto header = detail::readFileHead(path, kHeaderBytesRead);
  if (!header) return {};
  return readJfifDensity(*header);
}

}  // namespace omr::imaging
