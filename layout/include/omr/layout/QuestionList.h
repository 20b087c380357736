#pragma once
// The [MULTI] QUESTIONS value: the numbers of the questions that accept several answers.

#include <string_view>
#include <vector>

namespace omr::layout {

// The value split at commas as strtok splits it (empty pieces are skipped), each piece read
// with atoi, in the order written: "1,,x,-3" gives 1, 0, -3.
std::vector<int> parseQuestionList(std::string_view text);

}  // namespace omr::layout
