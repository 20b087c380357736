/*
 * Renders a designed sheet onto a new page image in two passes: printSheet first lays down the
 * printed parts in the chosen print ink, then writeAnswers draws the pencil strokes from the
 * answer specs over them. The registration discs, titles, captions, boxes, oval outlines and oval
 * labels are all positioned from the SheetDesign. The strokes draw from a Random built from the
 * render seed, so the same design, answers and seed always give the same page.
 */
#include "omr/sheetgen/Render.h"

#include "Canvas.h"
#include "Font5x7.h"
#include "Pencil.h"

namespace omr::sheetgen {
namespace {

using detail::Ink;

// Off-white paper: a scanner sees paper a little below full white.
constexpr std::uint8_t kPaper = 250;
// The discs use this fixed near-black for either print ink, so the choice of ink never changes how
// the registration marks look.
constexpr Ink kDiscInk{25, 25, 25};

struct Inks {
  Ink text;  // title, captions, question numbers, boxes
  Ink oval;  // oval outlines and the labels inside them
};

// Pink prints text and ovals in the same light pink. Any other ink prints text in dark grey and
// ovals in a lighter mid grey.
Inks inksFor(PrintInk ink) {
  if (ink == PrintInk::Pink) return {Ink{240, 150, 150}, Ink{240, 150, 150}};
  return {Ink{60, 60, 60}, Ink{128, 128, 128}};
}

double pixelsPerMm(const SheetDesign& d) { return d.options.dpi / 25.4; }

// Each label is centred on its oval by subtracting half its rendered width and half its glyph
// height from the oval centre. Boxes are stroked at twice the oval line width.
void printSheet(imaging::RgbImage& page, const SheetDesign& d, const Inks& inks) {
  for (const Point& mark : d.registrationMarks) {
    detail::fillDisc(page, mark.x, mark.y, d.markRadius, kDiscInk);
  }
  for (const PrintedText& t : d.texts) detail::drawText(page, t.text, t.x, t.y, t.scale, inks.text);
  for (const Rect& r : d.boxes) {
    detail::strokeRect(page, r.left, r.top, r.right, r.bottom, 2 * d.lineWidth, inks.text);
  }
  for (int q = 0; q < d.options.questions; ++q) {
    for (int c = 0; c < d.choiceCount(q); ++c) {
      const Point centre = d.ovals[std::size_t(q)][std::size_t(c)];
      detail::strokeEllipse(page, centre.x, centre.y, d.ovalWidth / 2.0, d.ovalHeight / 2.0,
                            d.lineWidth, inks.oval);
      const std::string label = choiceLabel(d.kinds[std::size_t(q)], c);
      detail::drawText(page, label, centre.x - detail::textWidth(label, d.labelScale) / 2,
                       centre.y - detail::kGlyphRows * d.labelScale / 2, d.labelScale, inks.oval);
    }
  }
}

// One Pencil-stream generator serves the whole page, and the strokes consume its draws in question
// order. Adding or removing a stroke therefore changes how every later stroke is drawn.
void writeAnswers(imaging::RgbImage& page, const SheetDesign& d,
                  const std::vector<AnswerSpec>& answers, std::uint32_t seed) {
  Random random(seed, RandomStream::Pencil);
  // Answers beyond the designed questions, and questions without an answer spec, are passed over
  // rather than refused.
  for (std::size_t q = 0; q < answers.size() && q < d.ovals.size(); ++q) {
    for (const Stroke& s : answers[q].strokes) {
      // A choice index outside this question's ovals is silently skipped.
      if (s.choice < 0 || s.choice >= static_cast<int>(d.ovals[q].size())) continue;
      const Point centre = d.ovals[q][std::size_t(s.choice)];
      const detail::OvalShape oval{double(centre.x), double(centre.y), d.ovalWidth / 2.0,
                                   d.ovalHeight / 2.0};
      detail::drawStroke(page, oval, s.style, random, pixelsPerMm(d));
    }
  }
}

}  // namespace

imaging::RgbImage renderSheet(const SheetDesign& design, const std::vector<AnswerSpec>& answers,
                              const RenderOptions& options) {
  // Printing must come before writing so that pencil marks land on top of the printed ovals and
  // labels.
  imaging::RgbImage page(design.width, design.height, kPaper);
  printSheet(page, design, inksFor(options.ink));
  writeAnswers(page, design, answers, options.seed);
  return page;
}

}  // namespace omr::sheetgen
