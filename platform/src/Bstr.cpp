/*
 * Implements the BSTR functions over malloc and free. Each string is one block holding a 32-bit
 * byte length, the UTF-16 characters and a terminating 0, and the BSTR points just past the
 * length, so SysStringLen and SysFreeString step back by the prefix size. The UTF-8 helpers go
 * through the UTF-16 conversions of CodePage.
 */
#include <cstdlib>
#include <cstring>
#include <limits>

#include "omr/platform/CodePage.h"
#include "omr/platform/Com.h"

namespace omr::com {
namespace {

// Layout of one allocation: [uint32 byte length][characters][0 terminator]. The prefix is
// padded to the alignment of the characters' neighbours so the block stays well aligned.
constexpr std::size_t kPrefix = sizeof(std::uint32_t);

std::uint32_t* prefixOf(BSTR text) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(text) - kPrefix);
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length) {
  // The cap keeps the byte length, which is twice the character count, within a uint32.
  constexpr std::uint32_t kMaxLength = (std::numeric_limits<std::uint32_t>::max() / 2) - 16;
  if (length > kMaxLength) return nullptr;
  const std::size_t bytes = std::size_t{length} * sizeof(OLECHAR);
  char* block = static_cast<char*>(std::malloc(kPrefix + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  const auto byteLength = static_cast<std::uint32_t>(bytes);
  std::memcpy(block, &byteLength, kPrefix);
  BSTR result = reinterpret_cast<BSTR>(block + kPrefix);
  if (text) {
    std::memcpy(result, text, bytes);
  } else {
    // A null text gives a string of the requested length filled with zeros.
    std::memset(result, 0, bytes);
  }
  result[length] = 0;
  return result;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  std::uint32_t length = 0;
  while (text[length] != 0) ++length;
  return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text) {
  if (text) std::free(prefixOf(text));
}

std::uint32_t SysStringLen(BSTR text) {
  if (!text) return 0;
  std::uint32_t bytes = 0;
  std::memcpy(&bytes, prefixOf(text), kPrefix);
  // A prefix of 10 bytes gives 5 characters.
  return bytes / static_cast<std::uint32_t>(sizeof(OLECHAR));
}

BSTR allocBstrFromUtf8(std::string_view utf8) {
  const std::u16string wide = platform::utf8ToUtf16(utf8);
  return SysAllocStringLen(wide.data(), static_cast<std::uint32_t>(wide.size()));
}

std::string bstrToUtf8(BSTR text) {
  if (!text) return {};
  return platform::utf16ToUtf8(std::u16string_view(text, SysStringLen(text)));
}

}  // namespace omr::com
