#include "omr/imaging/PngDensity.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "FileIo.h"

namespace omr::imaging {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Writers put pHYs before the image data, after at most a few small chunks; an embedded ICC
// profile can be tens of kilobytes, so the head read reaches well past one.
constexpr std::size_t kHeadBytesRead = 256 * 1024;
constexpr std::size_t kChunkHeaderBytes = 8;  // length, type
constexpr std::size_t kChunkCrcBytes = 4;
constexpr std::size_t kPhysBytes = 9;  // x and y per unit, unit
constexpr std::uint8_t kUnitMetre = 1;
// Pixels per metre to dots per inch: times 0.0254, rounded.
constexpr std::int64_t kTenthsOfMillimetrePerInch = 254;
constexpr std::int64_t kTenthsOfMillimetrePerMetre = 10000;

std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return std::uint32_t{bytes[offset]} << 24 | std::uint32_t{bytes[offset + 1]} << 16 |
         std::uint32_t{bytes[offset + 2]} << 8 | std::uint32_t{bytes[offset + 3]};
}

int dotsPerInch(std::uint32_t pixelsPerMetre) {
  const std::int64_t dpi = (std::int64_t{pixelsPerMetre} * kTenthsOfMillimetrePerInch +
                            kTenthsOfMillimetrePerMetre / 2) /
                           kTenthsOfMillimetrePerMetre;
  return static_cast<int>(std::min<std::int64_t>(dpi, 0x7FFFFFFF));
}

JfifDensity physDensity(std::span<const std::uint8_t> data) {
  if (data.size() < kPhysBytes || data[8] != kUnitMetre) return {};
  return {true, dotsPerInch(bigEndian32(data, 0)), dotsPerInch(bigEndian32(data, 4))};
}

}  // namespace

JfifDensity readPngDensity(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    return {};
  }
  std::size_t offset = kSignature.size();
  while (bytes.size() - offset >= kChunkHeaderBytes) {
    const std::uint32_t length = bigEndian32(bytes, offset);
    const std::string_view type(reinterpret_cast<const char*>(bytes.data() + offset + 4), 4);
    const std::size_t dataStart = offset + kChunkHeaderBytes;
    if (type == "IDAT" || type == "IEND" || length > bytes.size() - dataStart) return {};
    if (type == "pHYs") return physDensity(bytes.subspan(dataStart, length));
    if (bytes.size() - dataStart - length < kChunkCrcBytes) return {};
    offset = dataStart + length + kChunkCrcBytes;
  }
  return {};
}

JfifDensity readPngDensity(const std::filesystem::path& path) {
  const auto head = detail::readFileHead(path, kHeadBytesRead);
  if (!head) return {};
  return readPngDensity(*head);
}

}  // namespace omr::imaging
