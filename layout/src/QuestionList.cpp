/*
 * Splits the multi-answer question list at commas and converts each non-empty piece with cAtoi.
 */
#include "omr/layout/QuestionList.h"

#include "omr/layout/CNumbers.h"

namespace omr::layout {

std::vector<int> parseQuestionList(std::string_view text) {
  std::vector<int> questions;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view token = text.substr(0, comma);
    if (!token.empty()) questions.push_back(cAtoi(token));
    // A trailing comma leaves text empty and ends the loop, so "1,2," gives 1, 2.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return questions;
}

}  // namespace omr::layout
