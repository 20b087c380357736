#pragma once
// Narrowing of Japanese text as the classic "convert to half-width" string function does it.

#include <string>
#include <string_view>

namespace omr::platform {

// UTF-8 in, UTF-8 out. Full-width ASCII (U+FF01..U+FF5E) becomes ASCII, the ideographic space
// becomes a blank, full-width katakana and the katakana punctuation become half-width katakana
// (voiced and semi-voiced letters split into letter + ﾞ / ﾟ, e.g. ガ -> ｶﾞ, パ -> ﾊﾟ, ヴ -> ｳﾞ).
// Everything else (hiragana, kanji, already half-width text, invalid bytes) is kept as it is.
std::string toHalfWidth(std::string_view utf8);

}  // namespace omr::platform
