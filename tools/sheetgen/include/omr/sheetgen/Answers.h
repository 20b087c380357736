#pragma once
// What a student wrote on a sheet: per question, which ovals got which kind of pencil stroke,
// and the reading that should come out of it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "omr/platform/Result.h"
#include "omr/sheetgen/SheetDesign.h"

namespace omr::sheetgen {

enum class FillStyle {
  Full,     // a clean, dark filling with pencil texture
  Partial,  // a stroke covering about half of the oval
  Faint,    // a light filling, dark only at the highest thresholds
  Erased,   // the light smudge an eraser leaves
  Stray,    // a small dot, far below a marking
};

std::string_view styleName(FillStyle style);
std::optional<FillStyle> styleFromName(std::string_view name);

// One stroke on choice `choice` (0-based).
struct Stroke {
  int choice = 0;
  FillStyle style = FillStyle::Full;
  friend bool operator==(const Stroke&, const Stroke&) = default;
};

struct AnswerSpec {
  std::vector<Stroke> strokes;  // empty: a blank question
  friend bool operator==(const AnswerSpec&, const AnswerSpec&) = default;
};

enum class AnswerMix {
  Blank,  // nothing written
  Clean,  // one full mark per single-answer question, one to three per multi-answer one
  Mixed,  // mostly clean, with partial, faint, erased-and-changed, double, stray and blank ones
};

// One spec per question of the design.
std::vector<AnswerSpec> randomAnswers(const SheetDesign& design, AnswerMix mix, std::uint32_t seed);

// "C[:style][,C[:style]...]" with 1-based choices, e.g. "3", "3:faint", "2,7", "5,1:erased".
platform::Result<AnswerSpec> parseAnswerSpec(std::string_view text, int choiceCount);

// The 1-based choice a reader should report for a single-answer question: the one choice with
// a full, partial or faint stroke; -1 when there is none or more than one, and for
// multi-answer questions.
int expectedChoice(const AnswerSpec& answer, bool multiAnswer);

// The expected-answers file: a comment line, then per question (1-based)
// "<question> <expected choice or -1> <summary> <strokes>", e.g. "7 3 full+erased 3:full,5:erased";
// the summary is "blank", "double" (two or more marks on a single-answer question), "multi"
// (marks on a multi-answer question), or the stroke styles joined by "+".
std::string expectedText(const SheetDesign& design, const std::vector<AnswerSpec>& answers);

}  // namespace omr::sheetgen
