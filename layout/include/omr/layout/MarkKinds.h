#pragma once
// Question kinds of a sheet layout: each kind (0 to 8) names the alphabet in which the choices
// of a question are labelled. Labels are UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace omr::layout {

inline constexpr int kMarkKindCount = 9;

// The label of choice `choice` (1-based) of a question of the given kind: kind 0 counts from
// "1", kind 1 from "0", kinds 2 to 8 take the choice-th character of their alphabet. Nothing for
// a kind outside 0 to 8, a choice below 1, or a choice beyond the end of the alphabet.
std::optional<std::string> choiceLabel(int kind, int choice);

// The kind's name as the layout editor lists it ("1～99", "A～Z", ...); empty for other kinds.
std::string_view markKindName(int kind);

// Number of labels of the kind's alphabet; 0 for the counting kinds 0 and 1 (no end) and for
// other kinds.
int alphabetSize(int kind);

}  // namespace omr::layout
