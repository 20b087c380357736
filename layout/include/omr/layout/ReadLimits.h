#pragma once
// How much of a layout file the recognition engine reads. The reading program checks layouts
// against the same numbers, so that a layout the engine would read only in part is refused
// before a run instead of being cut without a word.

#include <cstddef>

namespace omr::layout {

// A section is read whole into a buffer of this size (NUL-separated entries and a final NUL);
// entries beyond it are not seen.
inline constexpr std::size_t kSectionBufferSize = 327630;

// Bounds that keep any layout file, however malformed, from making the engine allocate without
// limit: MARK entries whose question or choice lies outside them are ignored. With at most
// 10000 questions every result text stays within its 65536-byte working size.
inline constexpr int kMaxQuestions = 10000;
inline constexpr int kMaxChoices = 256;

}  // namespace omr::layout
