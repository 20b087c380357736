/*
 * Converts GUIDs to and from the braced 38-character text form with 8-4-4-4-12 hex groups.
 * parseGuid checks the length, braces and dash positions before reading any digit. formatGuid
 * writes uppercase, and guidFromString aborts the process on malformed text.
 */
#include "omr/platform/Com.h"

#include <cstdio>
#include <cstdlib>

namespace omr::com {
namespace {

constexpr std::size_t kGuidTextLength = 38;  // {8-4-4-4-12}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads 2 * bytes hex digits at text[pos]; false on a non-hex digit.
bool readHex(std::string_view text, std::size_t pos, int bytes, std::uint64_t& out) {
  out = 0;
  for (int i = 0; i < 2 * bytes; ++i) {
    const int digit = hexValue(text[pos + static_cast<std::size_t>(i)]);
    if (digit < 0) return false;
    // Each digit shifts in four bits; for example, "1A" gives 0x1A, which is 26.
    out = out << 4 | static_cast<std::uint64_t>(digit);
  }
  return true;
}

}  // namespace

std::optional<GUID> parseGuid(std::string_view text) {
  // The shape checks run first, so every index readHex uses later is within the 38 characters.
  if (text.size() != kGuidTextLength || text.front() != '{' || text.back() != '}' ||
      text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-') {
    return std::nullopt;
  }
  GUID guid;
  std::uint64_t value = 0;
  if (!readHex(text, 1, 4, value)) return std::nullopt;
  guid.data1 = static_cast<std::uint32_t>(value);
  if (!readHex(text, 10, 2, value)) return std::nullopt;
  guid.data2 = static_cast<std::uint16_t>(value);
  if (!readHex(text, 15, 2, value)) return std::nullopt;
  guid.data3 = static_cast<std::uint16_t>(value);
  // The last eight bytes are two hex pairs starting at 20 and six starting at 25, with no dash
  // inside either group.
  constexpr std::size_t kByteOffsets[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!readHex(text, kByteOffsets[i], 1, value)) return std::nullopt;
    guid.data4[i] = static_cast<std::uint8_t>(value);
  }
  return guid;
}

std::string formatGuid(const GUID& guid) {
  char text[kGuidTextLength + 1];
  // The buffer holds 38 characters plus the terminating NUL. parseGuid accepts either case, so the
  // text reads back as the same GUID.
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                guid.data1, guid.data2, guid.data3, guid.data4[0], guid.data4[1], guid.data4[2],
                guid.data4[3], guid.data4[4], guid.data4[5], guid.data4[6], guid.data4[7]);
  return text;
}

GUID guidFromString(std::string_view text) {
  const auto guid = parseGuid(text);
  if (!guid) {
    // Prints the bad text and aborts instead of returning a value.
    std::fprintf(stderr, "malformed GUID literal %.*s\n", static_cast<int>(text.size()),
                 text.data());
    std::abort();
  }
  return *guid;
}

}  // namespace omr::com
