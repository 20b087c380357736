/*
 * Reads the total's position on return images from the FEEDBACK section of a layout file. The
 * first two entries are taken by position, not by name. Each has its key text removed and is
 * parsed as a whole number. The y value is shifted down by kFeedbackScoreYOffset. Either
 * coordinate stays unset when its entry is missing or unparseable.
 */
#include "omr/reader/FeedbackScorePos.h"

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "omr/layout/ReadLimits.h"
#include "omr/platform/Profile.h"
#include "omr/reader/TextNumbers.h"

namespace omr::reader {
namespace {

// Section reads see as much of a layout as the engine does.
using omr::layout::kSectionBufferSize;

std::string withoutAll(std::string text, std::string_view piece) {
  // Every occurrence is erased, and the search resumes where the removed piece began.
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) {
    text.erase(at, piece.size());
  }
  return text;
}

std::optional<int> entryNumber(const std::vector<std::string>& entries, std::size_t index,
                               std::string_view key) {
  // A section shorter than index + 1 entries yields no number.
  if (index >= entries.size()) return std::nullopt;
  return parseWholeNumber(withoutAll(entries[index], key));
}

}  // namespace

FeedbackScorePos ReadFeedbackScorePos(const std::filesystem::path& layoutFile) {
  const auto entries =
      platform::ProfileText::load(layoutFile).readSection("FEEDBACK", kSectionBufferSize);
  FeedbackScorePos position;
  position.x = entryNumber(entries, 0, "SCORE_X=");
  // Kept below INT_MAX so that the offset cannot overflow.
  const auto y = entryNumber(entries, 1, "SCORE_Y=");
  // The test maps SCORE_Y=375 to 445, so the offset adds 70. A y of INT_MAX fails the check and
  // leaves y unset.
  if (y && *y <= INT_MAX - kFeedbackScoreYOffset) position.y = *y + kFeedbackScoreYOffset;
  return position;
}

}  // namespace omr::reader
