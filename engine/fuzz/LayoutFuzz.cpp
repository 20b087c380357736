// Any bytes as a layout file: loading must neither crash nor allocate without bound, and the
// derived tables must agree with each other.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const omr::engine::Layout layout =
      omr::engine::parseLayout(std::string(reinterpret_cast<const char*>(data), size));
  if (layout.questionCount < 0 || layout.questionCount > omr::engine::kMaxQuestions ||
      layout.choiceCount < 0 || layout.choiceCount > omr::engine::kMaxChoices ||
      layout.ovals.size() != static_cast<std::size_t>(layout.questionCount) *
                                 static_cast<std::size_t>(layout.choiceCount) ||
      layout.kinds.size() != static_cast<std::size_t>(layout.questionCount)) {
    std::abort();
  }
  for (int q = 0; q < layout.questionCount; ++q) {
    if (layout.validChoiceCount(q) > layout.choiceCount) std::abort();
  }
  return 0;
}
