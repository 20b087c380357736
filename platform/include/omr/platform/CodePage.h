#pragma once
// Conversions between the encodings the suite meets: CP932 (the Japanese Windows code page,
// used for every text file meant for people and spreadsheets), UTF-8 (file names and all
// strings inside the programs) and UTF-16 (BSTRs at the engine boundary).

#include <string>
#include <string_view>

#include "omr/platform/Result.h"

namespace omr::platform {

// CP932 bytes to UTF-8. Fails on bytes that are not CP932, naming the offset of the first one.
// 0x8160 becomes U+FF5E (FULLWIDTH TILDE), as Windows maps it.
Result<std::string> cp932ToUtf8(std::string_view cp932);

// Like cp932ToUtf8, but every byte that is not CP932 becomes U+FFFD; never fails.
std::string cp932ToUtf8Lossy(std::string_view cp932);

// UTF-8 to CP932. Fails on invalid UTF-8 or on a character CP932 cannot hold, naming it.
// Both U+301C (WAVE DASH) and U+FF5E (FULLWIDTH TILDE) become 0x8160.
Result<std::string> utf8ToCp932(std::string_view utf8);

// Like utf8ToCp932, but every character CP932 cannot hold becomes '?'; never fails.
std::string utf8ToCp932Lossy(std::string_view utf8);

// UTF-8 <-> UTF-16. Invalid input sequences become U+FFFD; never fails.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace omr::platform
