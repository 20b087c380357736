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
  return bytes[offset] * 256 + bytes[offset + 1];
}

bool hasJpegName(const std::filesystem::path& path) {
  std::string name = path.filename().string();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name.ends_with(".jpg") || name.ends_with(".jpeg");
}

}  // namespace

JfifDensity readJfifDensity(std::span<const std::uint8_t> bytes) {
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
