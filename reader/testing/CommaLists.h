#pragma once
// Comma lists for table tests: the engine's lists of one entry per question.

#include <string>

namespace omr::reader::testing {

// `entry` `count` times, joined by ",".
inline std::string repeated(const std::string& entry, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? "," : "") + entry;
  return text;
}

}  // namespace omr::reader::testing
