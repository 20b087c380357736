/*
 * Reads mark and image-area definitions from a front layout profile and an optional back one.
 * Back-side numbers continue from the last front entry. A malformed entry is skipped or read as
 * zeros rather than failing the read.
 */
#include "omr/reader/LayoutDefinitions.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

#include "omr/layout/ReadLimits.h"
#include "omr/platform/Profile.h"
#include "omr/reader/TextNumbers.h"

namespace omr::reader {
namespace {

// Section reads see as much of a layout as the engine does.
using omr::layout::kSectionBufferSize;
// Five numbers per MARK entry; the first one is the question.
constexpr std::size_t kMarkFieldCount = 5;
// Eight numbers per IMAGEAREA entry, copied into the area's corners.
constexpr std::size_t kImageAreaFieldCount = 8;

// Numbers of the back side continue those of the front; a malformed file must not overflow them.
int followOn(int number, int first) {
  // Added in long long so the sum cannot overflow: INT_MAX + 1 clamps to INT_MAX.
  const long long sum = static_cast<long long>(number) + first;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// The entry number n of "<prefix><n>=..." entries; nothing for other entries.
std::optional<int> entryNumber(std::string_view entry, std::string_view prefix) {
  const std::size_t equals = entry.find('=');
  // For example, "MARK12=..." gives 12, while "MARK=..." and "MARKX=..." give nothing.
  if (equals == std::string_view::npos || !entry.starts_with(prefix)) return std::nullopt;
  const std::string_view digits = entry.substr(prefix.size(), equals - prefix.size());
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return parseWholeNumber(digits);
}

// The value's comma-separated whole numbers when there are exactly `count` of them, else zeros.
std::vector<int> entryNumbers(std::string_view entry, std::size_t count) {
  // The values after '=' are split. Callers pass only entries that entryNumber accepted, so '=' is
  // present.
  const auto fields = splitText(entry.substr(entry.find('=') + 1), ',');
  std::vector<int> numbers(count, 0);
  if (fields.size() != count) return numbers;
  for (std::size_t i = 0; i < count; ++i) {
    const auto number = parseWholeNumber(fields[i]);
    // One field that is not a number turns the whole result into zeros.
    if (!number) return std::vector<int>(count, 0);
    numbers[i] = *number;
  }
  return numbers;
}

void readMarks(const platform::ProfileText& profile, int firstQuestion,
               std::vector<MarkDefinition>& marks) {
  for (const std::string& entry : profile.readSection("MARK", kSectionBufferSize)) {
    // The entry number only filters entries; the question comes from the first field.
    if (!entryNumber(entry, "MARK")) continue;
    const auto n = entryNumbers(entry, kMarkFieldCount);
    marks.push_back({followOn(n[0], firstQuestion), n[1], n[2], n[3], n[4]});
  }
}

void readImageAreas(const platform::ProfileText& profile, int firstNumber,
                    std::vector<ImageAreaDefinition>& areas) {
  for (const std::string& entry : profile.readSection("IMAGEAREA", kSectionBufferSize)) {
    const auto number = entryNumber(entry, "IMAGEAREA");
    if (!number) continue;
    const auto n = entryNumbers(entry, kImageAreaFieldCount);
    // An image area is numbered by its entry number, shifted by firstNumber.
    ImageAreaDefinition area{followOn(*number, firstNumber), {}};
    std::copy(n.begin(), n.end(), area.corners.begin());
    areas.push_back(area);
  }
}

}  // namespace

LayoutDefinitions readLayoutDefinitions(const LayoutFiles& files) {
  LayoutDefinitions definitions;
  const auto front = platform::ProfileText::load(files.front);
  readMarks(front, 0, definitions.marks);
  readImageAreas(front, 0, definitions.imageAreas);
  // An empty back path leaves the front definitions alone.
  if (files.back.empty()) return definitions;

  // Continues from the last mark read, not the largest. If that question is 20, a back-side
  // question of 0 becomes 21.
  const int nextQuestion =
      definitions.marks.empty() ? 0 : followOn(definitions.marks.back().question, 1);
  const int nextArea =
      definitions.imageAreas.empty() ? 0 : followOn(definitions.imageAreas.back().number, 1);
  const auto back = platform::ProfileText::load(files.back);
  readMarks(back, nextQuestion, definitions.marks);
  readImageAreas(back, nextArea, definitions.imageAreas);
  return definitions;
}

}  // namespace omr::reader
