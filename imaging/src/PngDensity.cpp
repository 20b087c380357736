/*
 * Reads and writes the PNG pHYs chunk, converting its pixels per metre to and from dots per inch.
 * readPngDensity walks the chunks after the signature and returns the first pHYs it finds. It
 * gives up at the first IDAT or IEND, or at a chunk that runs past the bytes. The path overload
 * parses only the file's head. withPngDensity copies the signature and IHDR and appends a freshly
 * built pHYs right after IHDR. It then copies every later chunk except old pHYs chunks and appends
 * unparsable trailing bytes unchanged.
 */
#include "omr/imaging/PngDensity.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "EncodeSupport.h"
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
  // Rounds to nearest: 11811 pixels per metre gives (11811 * 254 + 5000) / 10000 = 300.
  const std::int64_t dpi = (std::int64_t{pixelsPerMetre} * kTenthsOfMillimetrePerInch +
                            kTenthsOfMillimetrePerMetre / 2) /
                           kTenthsOfMillimetrePerMetre;
  return static_cast<int>(std::min<std::int64_t>(dpi, 0x7FFFFFFF));
}

JfifDensity physDensity(std::span<const std::uint8_t> data) {
  // Unit 0 gives only an aspect ratio, so it counts as not found, as does a chunk under nine
  // bytes.
  if (data.size() < kPhysBytes || data[8] != kUnitMetre) return {};
  return {true, dotsPerInch(bigEndian32(data, 0)), dotsPerInch(bigEndian32(data, 4))};
}

void appendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void appendPhysChunk(std::vector<std::uint8_t>& out, int dotsPerInchX, int dotsPerInchY) {
  appendBigEndian32(out, kPhysBytes);
  const std::size_t typeStart = out.size();
  for (const char c : std::string_view("pHYs")) out.push_back(static_cast<std::uint8_t>(c));
  appendBigEndian32(out, detail::pixelsPerMetre(dotsPerInchX));
  appendBigEndian32(out, detail::pixelsPerMetre(dotsPerInchY));
  out.push_back(kUnitMetre);
  // The CRC covers the type and the nine data bytes, 13 bytes from typeStart, but not the length.
  appendBigEndian32(out, static_cast<std::uint32_t>(crc32(0, out.data() + typeStart, 4 + kPhysBytes)));
}

}  // namespace

std::vector<std::uint8_t> withPngDensity(std::span<const std::uint8_t> bytes, int dotsPerInchX,
                                         int dotsPerInchY) {
  // An 8-byte signature, an 8-byte chunk header, 13 IHDR data bytes and a 4-byte CRC: 33 bytes.
  constexpr std::size_t kIhdrEnd = 8 + kChunkHeaderBytes + 13 + kChunkCrcBytes;
  if (bytes.size() < kIhdrEnd || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()) ||
      std::string_view(reinterpret_cast<const char*>(bytes.data() + 12), 4) != "IHDR") {
    return {};
  }
  std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + kIhdrEnd);
  out.reserve(bytes.size() + kChunkHeaderBytes + kPhysBytes + kChunkCrcBytes);
  appendPhysChunk(out, dotsPerInchX, dotsPerInchY);
  std::size_t offset = kIhdrEnd;
  // A chunk needs at least 12 bytes for length, type and CRC; if fewer are left, the tail is
  // copied raw below.
  while (bytes.size() - offset >= kChunkHeaderBytes + kChunkCrcBytes) {
    const std::uint32_t length = bigEndian32(bytes, offset);
    // Compared by subtraction so a huge length cannot overflow; a chunk running past the end stops
    // the walk.
    if (length > bytes.size() - offset - kChunkHeaderBytes - kChunkCrcBytes) break;
    const std::size_t end = offset + kChunkHeaderBytes + length + kChunkCrcBytes;
    // Old pHYs chunks are dropped so the output holds only the one added above; other chunks keep
    // their original CRCs.
    if (std::string_view(reinterpret_cast<const char*>(bytes.data() + offset + 4), 4) != "pHYs") {
      out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.begin() + static_cast<std::ptrdiff_t>(end));
    }
    offset = end;
  }
  // Whatever does not parse as chunks is kept as it was: the decoder judges it, not this copy.
  out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end());
  return out;
}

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
    // Reaching image data first means no pHYs applies; the length test keeps the subspan in range.
    if (type == "IDAT" || type == "IEND" || length > bytes.size() - dataStart) return {};
    // The chunk's CRC is not checked.
    if (type == "pHYs") return physDensity(bytes.subspan(dataStart, length));
    // Stops when the chunk's CRC would lie past the bytes read.
    if (bytes.size() - dataStart - length < kChunkCrcBytes) return {};
    offset = dataStart + length + kChunkCrcBytes;
  }
  return {};
}

JfifDensity readPngDensity(const std::filesystem::path& path) {
  // A pHYs lying past the head read counts as not found.
  const auto head = detail::readFileHead(path, kHeadBytesRead);
  if (!head) return {};
  return readPngDensity(*head);
}

}  // namespace omr::imaging
