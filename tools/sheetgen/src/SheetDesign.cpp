/*
 * Designs an A4 answer sheet from SheetOptions. It validates the options, turns millimetre and 300
 * dpi sizes into pixels for the requested resolution, and places three registration discs. It then
 * works out a content area kept clear of the engine's vertical mark search windows, puts the
 * header at its top and an optional free-answer box at its bottom, and fills the space between
 * with columns of questions. Every placement records both what to print (texts, boxes, oval
 * centres, kinds) and the matching entries in the editor layout the engine will read, so the two
 * describe the same sheet. The order of steps matters: the mark radius and registration marks come
 * before the content area, and the header and free-answer box fix the grid's top and bottom.
 */
#include "omr/sheetgen/SheetDesign.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Font5x7.h"

namespace omr::sheetgen {
namespace {

using detail::kGlyphRows;
using detail::textWidth;

constexpr double kMmPerInch = 25.4;
constexpr double kA4WidthMm = 210.0;
constexpr double kA4HeightMm = 297.0;
constexpr int kMinDpi = 100;
constexpr int kMaxDpi = 600;
constexpr int kReferenceDpi = 300;

// Registration discs: centres this far inside every edge; radius 25 px at 300 dpi, large
// enough to stand out from any pencil mark.
// At low resolutions the inset grows so that a sheet shifted by a whole wide search window
// still shows its discs whole.
constexpr double kMarkInsetMm = 15.0;
// At other resolutions this is scaled through Scale::px, for example to 38 px at 450 dpi.
constexpr int kMarkRadiusAt300 = 25;

// The engine looks for a disc within +-62 px vertically (+-125 with its wide window), twice
// that at 450 dpi and above. Nothing printed may come into the vertical reach of either
// window, even on a sheet shifted by a whole wide window: otherwise a question row could
// pass for a mark, or hide a mark that should have been missed.
constexpr int kNormalHalfWindowY = 62;
constexpr int kWideHalfWindowY = 125;
constexpr int kWindowDoublingDpi = 450;
// Extra room added beyond each window's reach so that printed matter does not touch the edge of
// the search area.
constexpr double kWindowSpareMm = 2.0;

// Everything else in millimetres, scaled with the resolution.
constexpr double kSideMarginMm = 12.0;
constexpr double kHeaderGapMm = 5.0;
constexpr double kBoxHeightMm = 14.0;
constexpr double kNameBoxWidthMm = 95.0;
constexpr double kScoreBoxWidthMm = 40.0;
constexpr double kCaptionGapMm = 3.0;
constexpr double kGridGapMm = 8.0;
constexpr double kFreeBoxHeightMm = 22.0;
constexpr double kRowGapMm = 2.0;
constexpr double kChoiceGapMm = 1.5;
constexpr double kNumberGapMm = 3.0;
constexpr double kColumnGapMm = 5.0;

// Glyph cell sizes at 300 dpi.
constexpr int kTitleScaleAt300 = 4;
constexpr int kCaptionScaleAt300 = 3;
constexpr int kLabelScaleAt300 = 2;

// mm rounds to the nearest pixel: 12 mm at 300 dpi is 141.7 and becomes 142. px scales a 300 dpi
// size and never returns less than 1: px(1) at 100 dpi rounds 0.33 to 0 and is raised to 1.
struct Scale {
  int dpi;
  int mm(double millimetres) const {
    return static_cast<int>(std::lround(millimetres * dpi / kMmPerInch));
  }
  int px(int pixelsAt300) const {
    return std::max(1, static_cast<int>(std::lround(double(pixelsAt300) * dpi / kReferenceDpi)));
  }
};

// The oval count is multiplied in long long so that huge option values cannot overflow int before
// they are compared. kinds are later applied to questions cyclically, so any non-empty list is
// accepted. multiAnswer holds 0-based question indices.
platform::Status validate(const SheetOptions& o) {
  if (o.dpi < kMinDpi || o.dpi > kMaxDpi) {
    return platform::Error{"the resolution must lie between 100 and 600 dpi"};
  }
  if (o.questions < 1 || o.choices < 1) {
    return platform::Error{"a sheet needs at least one question of at least one choice"};
  }
  if (o.questions * static_cast<long long>(o.choices) > editor::kMaxMarkRecords) {
    return platform::Error{"more ovals than a layout can hold"};
  }
  if (o.kinds.empty() ||
      std::any_of(o.kinds.begin(), o.kinds.end(), [](int k) { return k < 0 || k > 8; })) {
    return platform::Error{"kinds must be numbers from 0 to 8"};
  }
  for (const int q : o.multiAnswer) {
    if (q < 0 || q >= o.questions)
      return platform::Error{"a multi-answer question is not on the sheet"};
  }
  return platform::success();
}

int windowDoubling(const SheetDesign& d) { return d.options.dpi >= kWindowDoublingDpi ? 2 : 1; }

// The inset is the larger of 15 mm and the wide window's reach plus radius and spare. At 300 dpi
// that is max(177, 125 + 25 + 24) = 177. At 450 dpi it is max(266, 250 + 38 + 35) = 323, so the
// window term wins.
int markInset(const SheetDesign& d, const Scale& s) {
  return std::max(s.mm(kMarkInsetMm),
                  kWideHalfWindowY * windowDoubling(d) + d.markRadius + s.mm(kWindowSpareMm));
}

// The area where text and ovals may go: clear of the registration windows above and below.
struct ContentArea {
  int left, top, right, bottom;
};

ContentArea contentArea(const SheetDesign& d, const Scale& s) {
  // Both windows are stacked beyond the mark centre. At 300 dpi the clearance is 187 + 25 + 24 =
  // 236, so the content top sits at 177 + 236 = 413.
  const int clearance = (kNormalHalfWindowY + kWideHalfWindowY) * windowDoubling(d) + d.markRadius +
                        s.mm(kWindowSpareMm);
  const int inset = markInset(d, s);
  return {s.mm(kSideMarginMm), inset + clearance, d.width - s.mm(kSideMarginMm),
          d.height - inset - clearance};
}

void placeRegistrationMarks(SheetDesign& d, const Scale& s) {
  const int inset = markInset(d, s);
  // The order is bottom left, bottom right, top left, and the layout takes them by index in that
  // order.
  d.registrationMarks = {Point{inset, d.height - inset}, Point{d.width - inset, d.height - inset},
                         Point{inset, inset}};
  for (int i = 0; i < 3; ++i) d.layout.setRegistrationMark(i, d.registrationMarks[std::size_t(i)]);
}

void addImageArea(SheetDesign& d, const Rect& r) {
  // Rects have exclusive right and bottom edges while image-area corners are inclusive pixels,
  // hence the minus one.
  d.layout.addImageArea(
      editor::ImageArea{{Point{r.left, r.top}, Point{r.right - 1, r.top},
                         Point{r.right - 1, r.bottom - 1}, Point{r.left, r.bottom - 1}}});
}

// A caption vertically centred on a box's left side.
void addCaptionedBox(SheetDesign& d, const Rect& box, std::string_view caption, int scale,
                     int gap) {
  // The caption's right edge sits one gap left of the box. Its top is the box top plus half of
  // whatever height the glyphs leave free in the box.
  d.texts.push_back({std::string(caption), box.left - gap - textWidth(caption, scale),
                     box.top + (box.bottom - box.top - kGlyphRows * scale) / 2, scale});
  d.boxes.push_back(box);
}

// Title, name box and score box; returns the y below them.
int placeHeader(SheetDesign& d, const Scale& s, const ContentArea& area) {
  // The title goes at the content top and the boxes one header gap below it. The name box and its
  // caption exist only with image areas, and the caption width is added to the left edge so that
  // the caption stays inside the content area. The score box is always placed against the right
  // edge.
  const int titleScale = s.px(kTitleScaleAt300);
  const int captionScale = s.px(kCaptionScaleAt300);
  const int gap = s.mm(kCaptionGapMm);
  d.texts.push_back({"ANSWER SHEET", area.left, area.top, titleScale});
  const int top = area.top + kGlyphRows * titleScale + s.mm(kHeaderGapMm);
  const int bottom = top + s.mm(kBoxHeightMm);

  if (d.options.imageAreas) {
    const int left = area.left + textWidth("NAME", captionScale) + gap;
    const Rect name{left, top, left + s.mm(kNameBoxWidthMm), bottom};
    addCaptionedBox(d, name, "NAME", captionScale, gap);
    addImageArea(d, name);
  }
  const Rect score{area.right - s.mm(kScoreBoxWidthMm), top, area.right, bottom};
  addCaptionedBox(d, score, "SCORE", captionScale, gap);
  // The layout's score position is 2 mm right of and 1 mm below the score box's top-left corner.
  d.layout.setScorePosition(Point{score.left + s.mm(2), score.top + s.mm(1)});
  return bottom + s.mm(kGridGapMm);
}

// The free-answer box at the bottom; returns the y above it.
int placeFreeAnswerBox(SheetDesign& d, const Scale& s, const ContentArea& area) {
  // Without image areas the grid may run down to the content bottom.
  if (!d.options.imageAreas) return area.bottom;
  const int captionScale = s.px(kCaptionScaleAt300);
  const Rect box{area.left, area.bottom - s.mm(kFreeBoxHeightMm), area.right, area.bottom};
  const int captionTop = box.top - s.mm(kCaptionGapMm) - kGlyphRows * captionScale;
  d.texts.push_back({"FREE ANSWER", area.left, captionTop, captionScale});
  d.boxes.push_back(box);
  addImageArea(d, box);
  return captionTop - s.mm(kGridGapMm);
}

// Questions in columns, top to bottom, then left to right, numbered from 1 at their left.
platform::Status placeQuestions(SheetDesign& d, const Scale& s, const ContentArea& area,
                                int gridTop, int gridBottom) {
  // The number column is as wide as the largest question number, and shorter numbers are
  // right-aligned within it. The first oval centre is half a choice pitch past the number gap.
  const SheetOptions& o = d.options;
  const int numberScale = s.px(kCaptionScaleAt300);
  const int numberWidth = textWidth(std::to_string(o.questions), numberScale);
  const int rowPitch = d.ovalHeight + s.mm(kRowGapMm);
  const int choicePitch = d.ovalWidth + s.mm(kChoiceGapMm);
  const int columnWidth = numberWidth + s.mm(kNumberGapMm) + o.choices * choicePitch;
  // Rows that fit are rounded down and columns are rounded up. With zero rows the column count is
  // 0 and the sheet is refused.
  const int rowsAvailable = (gridBottom - gridTop) / rowPitch;
  const int columns = rowsAvailable > 0 ? (o.questions + rowsAvailable - 1) / rowsAvailable : 0;
  const int gridWidth = columns * columnWidth + std::max(0, columns - 1) * s.mm(kColumnGapMm);
  if (columns == 0 || gridWidth > area.right - area.left) {
    return platform::Error{std::to_string(o.questions) + " questions of " +
                           std::to_string(o.choices) + " choices do not fit on an A4 sheet at " +
                           std::to_string(o.dpi) + " dpi"};
  }
  // Rows are recomputed to balance the columns. For example, 50 questions with 21 rows available
  // gives 3 columns of 17 rows, not 21 + 21 + 8.
  const int rows = (o.questions + columns - 1) / columns;
  const int gridLeft = area.left + (area.right - area.left - gridWidth) / 2;

  for (int q = 0; q < o.questions; ++q) {
    // Questions fill each column before moving right: q / rows picks the column and q % rows picks
    // the row.
    const int columnLeft = gridLeft + (q / rows) * (columnWidth + s.mm(kColumnGapMm));
    const int centreY = gridTop + d.ovalHeight / 2 + (q % rows) * rowPitch;
    const std::string number = std::to_string(q + 1);
    d.texts.push_back({number, columnLeft + numberWidth - textWidth(number, numberScale),
                       centreY - kGlyphRows * numberScale / 2, numberScale});

    // Kinds repeat cyclically: with kinds {0, 2}, odd-numbered questions get kind 0 and
    // even-numbered ones kind 2.
    const int kind = o.kinds[static_cast<std::size_t>(q) % o.kinds.size()];
    const Point first{columnLeft + numberWidth + s.mm(kNumberGapMm) + choicePitch / 2, centreY};
    d.layout.addQuestionWithPitch(first, Point{choicePitch, 0}, o.choices, kind);
    d.kinds.push_back(kind);
    std::vector<Point>& centres = d.ovals.emplace_back();
    for (int c = 0; c < o.choices; ++c) centres.push_back({first.x + c * choicePitch, centreY});
  }
  return platform::success();
}

}  // namespace

// Kinds 2 and 3 wrap after 26 letters. Kinds 6, 7 and 8 wrap over alphabets of 36, 37 and 38
// entries, so kind 8 with choice 38 gives '-' again. Kind 1 counts from 0; kind 0 and the kinds
// not listed count from 1.
std::string choiceLabel(int kind, int choice) {
  static constexpr std::string_view kDigitsLetters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr std::string_view kMinusDigitsLetters = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr std::string_view kSignsDigitsLetters =
      "-\x01"
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const auto pick = [choice](std::string_view alphabet) {
    return std::string(1, alphabet[static_cast<std::size_t>(choice) % alphabet.size()]);
  };
  switch (kind) {
    case 1:
      return std::to_string(choice);
    case 2:
      return std::string(1, static_cast<char>('A' + choice % 26));
    case 3:
      return std::string(1, static_cast<char>('a' + choice % 26));
    case 6:
      return pick(kDigitsLetters);
    case 7:
      return pick(kMinusDigitsLetters);
    case 8:
      return pick(kSignsDigitsLetters);
    default:
      return std::to_string(choice + 1);  // kind 0, and the kana kinds 4 and 5
  }
}

platform::Result<SheetDesign> designSheet(const SheetOptions& options) {
  if (auto valid = validate(options); !valid) return valid.error();
  const Scale s{options.dpi};
  SheetDesign d;
  d.options = options;
  d.width = s.mm(kA4WidthMm);
  d.height = s.mm(kA4HeightMm);
  // Integer division truncates, so oval sizes at resolutions other than 300 dpi may be a pixel
  // smaller than exact scaling would give. The line width is 1 below 600 dpi and 2 at 600.
  d.ovalWidth = options.dpi * editor::kDefaultOvalWidth / kReferenceDpi;
  d.ovalHeight = options.dpi * editor::kDefaultOvalHeight / kReferenceDpi;
  d.markRadius = s.px(kMarkRadiusAt300);
  d.labelScale = s.px(kLabelScaleAt300);
  d.lineWidth = std::max(1, options.dpi / kReferenceDpi);

  d.layout.setResolution(options.dpi, options.dpi);
  d.layout.setMarkRadius(d.markRadius);
  d.layout.setOvalSize(d.ovalWidth, d.ovalHeight);
  // The marks need markRadius, set above, and contentArea needs both the radius and the same inset
  // the marks use.
  placeRegistrationMarks(d, s);

  const ContentArea area = contentArea(d, s);
  const int gridTop = placeHeader(d, s, area);
  const int gridBottom = placeFreeAnswerBox(d, s, area);
  // If the grid does not fit, only the error is returned and the partly built design is dropped.
  if (auto placed = placeQuestions(d, s, area, gridTop, gridBottom); !placed) {
    return placed.error();
  }
  // Multi-answer flags are set only after every question exists in the layout.
  for (const int q : options.multiAnswer) d.layout.setMultiAnswer(q, true);
  return d;
}

}  // namespace omr::sheetgen
