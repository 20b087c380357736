#pragma once
// Where the layout places the total score on return images: the [FEEDBACK] section's SCORE_X
// and SCORE_Y, as the layout editor writes them when the score position was placed.

#include <filesystem>
#include <optional>

namespace omr::reader {

// The score is drawn with its baseline this far below the point placed in the layout, so that
// the glyphs stand inside the score box rather than above it.
inline constexpr int kFeedbackScoreYOffset = 70;

struct FeedbackScorePos {
  std::optional<int> x;  // nothing when the layout has none
  std::optional<int> y;  // SCORE_Y + kFeedbackScoreYOffset
  bool isSet() const { return x.has_value() && y.has_value(); }
  friend bool operator==(const FeedbackScorePos&, const FeedbackScorePos&) = default;
};

// Reads the [FEEDBACK] section of `layoutFile` as a whole: its first entry with "SCORE_X="
// taken out is x, its second entry with "SCORE_Y=" taken out is y. A value that is then not a
// whole number (a missing section or entry, a hand-edited text) counts as not placed, so that
// nothing but a number reaches the converter's command line.
FeedbackScorePos ReadFeedbackScorePos(const std::filesystem::path& layoutFile);

}  // namespace omr::reader
