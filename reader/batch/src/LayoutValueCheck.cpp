#include "LayoutValueCheck.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <vector>

#include "omr/imaging/RgbImage.h"
#include "omr/layout/NumberedEntries.h"
#include "omr/layout/ReadLimits.h"
#include "omr/platform/Profile.h"
#include "omr/reader/LayoutDefinitions.h"

namespace omr::reader {
namespace {

using platform::ProfileText;
using Problem = std::optional<std::string>;

// No scan is larger than this on either side, so no position or size of a layout can be.
constexpr int kImageLimit = imaging::kMaxImageDimension;
// Real registration marks have radii of about 10 to 40 pixels and real ovals sides of about 20
// to 60 pixels at 300 to 600 dpi. A radius of 500 (a disc 42 mm across at 600 dpi) and an oval
// side of 1000 (42 mm) leave room for any real sheet up to A3 at 600 dpi (7016 x 9921 pixels)
// while refusing values that would only make the mark search and sampling run long. Neither
// may exceed the sheet the layout's own marks span either.
constexpr int kMaxZeroMarkRadius = 500;
constexpr int kMaxOvalSide = 1000;
// An oval is kept as halves; a side of 1 would leave nothing to sample.
constexpr int kMinOvalSide = 2;

std::string text(int number) { return std::to_string(number); }

std::string range(int low, int high) { return "（" + text(low) + "～" + text(high) + "）"; }

// A section whose entries do not all fit into the engine's read buffer.
Problem cutSection(const ProfileText& profile, std::string_view section) {
  const auto read = profile.readSection(section, layout::kSectionBufferSize);
  const auto all = profile.readSection(section, std::numeric_limits<std::size_t>::max());
  if (read.size() == all.size() && (read.empty() || read.back() == all.back())) return std::nullopt;
  const std::size_t whole =
      read.empty() || read.back() == all[read.size() - 1] ? read.size() : read.size() - 1;
  return "マーク情報ファイルの[" + std::string(section) + "]セクションが長すぎるため、全" +
         std::to_string(all.size()) + "行のうち先頭の" + std::to_string(whole) +
         "行しか読み取れません";
}

// The engine numbers questions from MARK0 on: without it the layout defines no question.
Problem noMarks(const ProfileText& profile) {
  const auto entries = profile.readSection("MARK", layout::kSectionBufferSize);
  if (!layout::readMarkEntries(entries, 1).empty()) return std::nullopt;
  return std::string("マーク情報ファイルにマークの定義（[MARK]のMARK0=…）がありません");
}

// Questions and choices beyond the engine's tables are left out of every reading.
Problem numberBeyondLimits(const std::vector<MarkDefinition>& marks) {
  for (const MarkDefinition& mark : marks) {
    if (mark.question < 0 || mark.question >= layout::kMaxQuestions) {
      return "マーク情報ファイルの問題番号" + text(mark.question) + "は読み取れる範囲外です" +
             range(0, layout::kMaxQuestions - 1);
    }
    if (mark.choice < 0 || mark.choice >= layout::kMaxChoices) {
      return "マーク情報ファイルの選択肢番号" + text(mark.choice) + "は読み取れる範囲外です" +
             range(0, layout::kMaxChoices - 1);
    }
  }
  return std::nullopt;
}

bool onImage(int coordinate) { return coordinate >= 0 && coordinate < kImageLimit; }

struct Position {
  const char* keyX;
  const char* keyY;
  int x;
  int y;
};

// Registration marks 1 and 2 always count, at the format's default positions when the keys are
// missing; mark 3 only when placed (both coordinates 0 or more).
std::vector<Position> registrationMarks(const ProfileText& profile) {
  std::vector<Position> marks = {
      {"ZEROMARK1_X", "ZEROMARK1_Y", profile.readInt("ZEROMARK", "ZEROMARK1_X", 272),
       profile.readInt("ZEROMARK", "ZEROMARK1_Y", 3257)},
      {"ZEROMARK2_X", "ZEROMARK2_Y", profile.readInt("ZEROMARK", "ZEROMARK2_X", 2334),
       profile.readInt("ZEROMARK", "ZEROMARK2_Y", 3245)},
  };
  const Position third{"ZEROMARK3_X", "ZEROMARK3_Y", profile.readInt("ZEROMARK", "ZEROMARK3_X", -1),
                       profile.readInt("ZEROMARK", "ZEROMARK3_Y", -1)};
  if (third.x >= 0 && third.y >= 0) marks.push_back(third);
  return marks;
}

std::string beyondImages(const std::string& what) {
  return "マーク情報ファイルの" + what + "は画像の範囲外です" + range(0, kImageLimit - 1);
}

Problem positionBeyondImages(const std::vector<Position>& registration,
                             const LayoutDefinitions& definitions) {
  for (const Position& mark : registration) {
    if (!onImage(mark.x)) return beyondImages(mark.keyX + ("=" + text(mark.x)));
    if (!onImage(mark.y)) return beyondImages(mark.keyY + ("=" + text(mark.y)));
  }
  for (const MarkDefinition& mark : definitions.marks) {
    if (onImage(mark.x) && onImage(mark.y)) continue;
    return beyondImages("問題番号" + text(mark.question) + "・選択肢番号" + text(mark.choice) +
                        "のマークの位置（" + text(mark.x) + "," + text(mark.y) + "）");
  }
  for (const ImageAreaDefinition& area : definitions.imageAreas) {
    if (std::all_of(area.corners.begin(), area.corners.end(), onImage)) continue;
    return beyondImages("IMAGEAREA" + text(area.number) + "の座標");
  }
  return std::nullopt;
}

// The longer side of the rectangle that the registration marks and ovals span.
int sheetSpan(const std::vector<Position>& registration, const std::vector<MarkDefinition>& marks) {
  int left = kImageLimit, top = kImageLimit, right = 0, bottom = 0;
  const auto include = [&](int x, int y) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  };
  for (const Position& mark : registration) include(mark.x, mark.y);
  for (const MarkDefinition& mark : marks) include(mark.x, mark.y);
  return std::max(right - left, bottom - top);
}

// A size as the engine reads it (the leading number of the value, the default when missing)
// must lie within [low, min(high, span)]; the message shows the value as written.
Problem sizeOutOfRange(const ProfileText& profile, std::string_view section, std::string_view key,
                       int defaultValue, int low, int high) {
  const int value = profile.readInt(section, key, defaultValue);
  if (value >= low && value <= high) return std::nullopt;
  return "マーク情報ファイルの" + std::string(key) + "=" +
         profile.readString(section, key, text(value)) + "は大きさとして正しくありません。" +
         text(low) + "～" + text(high) + "の整数で指定してください";
}

Problem sizeProblem(const ProfileText& profile, int span) {
  const int radiusHigh = std::min(kMaxZeroMarkRadius, span);
  const int ovalHigh = std::min(kMaxOvalSide, span);
  if (auto p = sizeOutOfRange(profile, "ZEROMARK", "ZEROMARK_RADIUS", 14, 1, radiusHigh)) return p;
  if (auto p = sizeOutOfRange(profile, "MARK", "OVALMARK_WIDTH", 36, kMinOvalSide, ovalHigh))
    return p;
  return sizeOutOfRange(profile, "MARK", "OVALMARK_HEIGHT", 66, kMinOvalSide, ovalHigh);
}

}  // namespace

std::optional<std::string> layoutValueProblem(const std::filesystem::path& layoutFile) {
  const ProfileText profile = ProfileText::load(layoutFile);
  if (auto p = cutSection(profile, "MARK")) return p;
  if (auto p = cutSection(profile, "IMAGEAREA")) return p;
  if (auto p = noMarks(profile)) return p;
  const LayoutDefinitions definitions = readLayoutDefinitions({layoutFile, {}});
  if (auto p = numberBeyondLimits(definitions.marks)) return p;
  const std::vector<Position> registration = registrationMarks(profile);
  if (auto p = positionBeyondImages(registration, definitions)) return p;
  return sizeProblem(profile, sheetSpan(registration, definitions.marks));
}

}  // namespace omr::reader
