/*
 * Draws, parses and reports the answers marked on each question. randomAnswers builds one
 * AnswerSpec per question from a seeded Random, and parseAnswerSpec turns hand-written
 * "C[:STYLE],..." text into strokes with 0-based choices. expectedChoice and summaryOf then
 * classify the strokes: full, partial and faint count as marks, while erased and stray do not.
 * expectedText joins these into one line per question for the .expected file.
 */
#include "omr/sheetgen/Answers.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "omr/sheetgen/Random.h"

namespace omr::sheetgen {
namespace {

// Both styleName and styleFromName read this table, so a style's text name is the same in both
// directions.
constexpr std::array<std::pair<FillStyle, std::string_view>, 5> kStyleNames = {{
    {FillStyle::Full, "full"},
    {FillStyle::Partial, "partial"},
    {FillStyle::Faint, "faint"},
    {FillStyle::Erased, "erased"},
    {FillStyle::Stray, "stray"},
}};

// Only these three styles count as a mark for expectedChoice and summaryOf; erased and stray
// strokes never do.
bool isMarking(FillStyle style) {
  return style == FillStyle::Full || style == FillStyle::Partial || style == FillStyle::Faint;
}

// A choice other than `avoid` (when there is one).
int otherChoice(Random& random, int choices, int avoid) {
  // With fewer than two choices there is no other oval, so an erased or double stroke lands on
  // `avoid` itself.
  if (choices < 2) return avoid;
  const int pick = random.uniformInt(0, choices - 2);
  // Draws from choices - 1 values and steps over `avoid`; e.g. choices 4, avoid 1: pick 0 gives 0,
  // pick 1 gives 2, pick 2 gives 3.
  return pick >= avoid ? pick + 1 : pick;
}

AnswerSpec multiAnswer(Random& random, int choices) {
  AnswerSpec answer;
  // Draws 1 to min(3, choices) distinct full marks. A repeated choice is redrawn, and the loop
  // ends because marks never exceed choices.
  const int marks = random.uniformInt(1, std::min(3, choices));
  while (static_cast<int>(answer.strokes.size()) < marks) {
    const int c = random.uniformInt(0, choices - 1);
    const bool taken = std::any_of(answer.strokes.begin(), answer.strokes.end(),
                                   [c](const Stroke& s) { return s.choice == c; });
    if (!taken) answer.strokes.push_back({c, FillStyle::Full});
  }
  return answer;
}

// Shares of the mixed answers, in percent; the rest are clean full marks.
constexpr int kPartialShare = 8;
constexpr int kFaintShare = 8;
constexpr int kErasedShare = 8;
constexpr int kDoubleShare = 5;
constexpr int kStrayShare = 3;
constexpr int kBlankShare = 8;

AnswerSpec mixedAnswer(Random& random, int choices) {
  const int c = random.uniformInt(0, choices - 1);
  // The roll 0..99 falls through the shares in order: partial 0-7, faint 8-15, erased 16-23,
  // double 24-28, stray 29-31, blank 32-39, clean full 40-99. E.g. roll 20 becomes 12, then 4,
  // then -4, so it is erased.
  int roll = random.uniformInt(0, 99);
  const auto within = [&roll](int share) {
    roll -= share;
    return roll < 0;
  };
  if (within(kPartialShare)) return {{{c, FillStyle::Partial}}};
  if (within(kFaintShare)) return {{{c, FillStyle::Faint}}};
  if (within(kErasedShare))
    return {{{c, FillStyle::Full}, {otherChoice(random, choices, c), FillStyle::Erased}}};
  if (within(kDoubleShare))
    return {{{c, FillStyle::Full}, {otherChoice(random, choices, c), FillStyle::Full}}};
  if (within(kStrayShare)) return {{{c, FillStyle::Stray}}};
  if (within(kBlankShare)) return {};
  return {{{c, FillStyle::Full}}};
}

// Gives "blank" for no strokes and "multi" for a multi-answer question with any mark. More than
// one mark gives "double". Otherwise it joins the distinct style names in stroke order, e.g.
// {full, erased} gives "full+erased".
std::string summaryOf(const AnswerSpec& answer, bool multi) {
  if (answer.strokes.empty()) return "blank";
  const auto marks = std::count_if(answer.strokes.begin(), answer.strokes.end(),
                                   [](const Stroke& s) { return isMarking(s.style); });
  if (multi && marks > 0) return "multi";
  if (marks > 1) return "double";
  std::string summary;
  for (const Stroke& s : answer.strokes) {
    const std::string_view name = styleName(s.style);
    // Skips a style already listed, so two erased strokes show as "erased" once; no style name
    // contains another.
    if (summary.find(name) != std::string::npos) continue;
    if (!summary.empty()) summary += '+';
    summary += name;
  }
  return summary;
}

// The whole text must be an integer, so an empty text or one with trailing characters gives
// nullopt.
std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string_view styleName(FillStyle style) {
  for (const auto& [s, name] : kStyleNames) {
    if (s == style) return name;
  }
  return "full";
}

std::optional<FillStyle> styleFromName(std::string_view name) {
  for (const auto& [s, n] : kStyleNames) {
    if (n == name) return s;
  }
  return std::nullopt;
}

std::vector<AnswerSpec> randomAnswers(const SheetDesign& design, AnswerMix mix,
                                      std::uint32_t seed) {
  // Every draw comes from this one Random built from the seed and the Answers stream, so the same
  // seed and design give the same answers.
  Random random(seed, RandomStream::Answers);
  std::vector<AnswerSpec> answers;
  for (int q = 0; q < design.options.questions; ++q) {
    const int choices = design.choiceCount(q);
    // A blank answer still takes its slot, keeping one entry per question. This lets callers index
    // answers by question number.
    if (mix == AnswerMix::Blank) {
      answers.emplace_back();
    } else if (design.isMultiAnswer(q)) {
      answers.push_back(multiAnswer(random, choices));
    } else if (mix == AnswerMix::Mixed) {
      answers.push_back(mixedAnswer(random, choices));
    } else {
      answers.push_back({{{random.uniformInt(0, choices - 1), FillStyle::Full}}});
    }
  }
  return answers;
}

// Empty text gives a blank answer. Otherwise each comma-separated item is a 1-based choice checked
// against 1..choiceCount, with an optional ":STYLE" (default full). E.g. "3:faint,1" with 4
// choices gives {2 faint}, {0 full}. A trailing comma leaves an empty item, which fails as no such
// choice.
platform::Result<AnswerSpec> parseAnswerSpec(std::string_view text, int choiceCount) {
  AnswerSpec answer;
  if (text.empty()) return answer;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const std::size_t colon = item.find(':');
    const auto choice = parseInt(item.substr(0, colon));
    if (!choice || *choice < 1 || *choice > choiceCount) {
      return platform::Error{"no such choice: \"" + std::string(item) + "\""};
    }
    FillStyle style = FillStyle::Full;
    if (colon != std::string_view::npos) {
      const auto named = styleFromName(item.substr(colon + 1));
      if (!named) return platform::Error{"unknown fill style in \"" + std::string(item) + "\""};
      style = *named;
    }
    answer.strokes.push_back({*choice - 1, style});
    if (comma == std::string_view::npos) return answer;
    text.remove_prefix(comma + 1);
  }
}

// Returns -1 for a multi-answer question, for no marking stroke, or for two or more marks.
// Otherwise it returns the single mark's 1-based choice, e.g. {2 full, 0 erased} gives 3.
int expectedChoice(const AnswerSpec& answer, bool multiAnswer) {
  if (multiAnswer) return -1;
  int found = -1;
  for (const Stroke& s : answer.strokes) {
    if (!isMarking(s.style)) continue;
    if (found >= 0) return -1;
    found = s.choice + 1;
  }
  return found;
}

std::string expectedText(const SheetDesign& design, const std::vector<AnswerSpec>& answers) {
  std::string out = "# question expected-choice summary strokes (1-based; -1 = no single answer)\n";
  for (std::size_t q = 0; q < answers.size(); ++q) {
    const bool multi = design.isMultiAnswer(static_cast<int>(q));
    const AnswerSpec& a = answers[q];
    out += std::to_string(q + 1) + " " + std::to_string(expectedChoice(a, multi)) + " " +
           summaryOf(a, multi) + " ";
    // "-" stands in for an empty stroke list, so every line keeps four fields.
    if (a.strokes.empty()) out += '-';
    for (std::size_t i = 0; i < a.strokes.size(); ++i) {
      if (i > 0) out += ',';
      out += std::to_string(a.strokes[i].choice + 1) + ":" +
             std::string(styleName(a.strokes[i].style));
    }
    out += '\n';
  }
  return out;
}

}  // namespace omr::sheetgen
