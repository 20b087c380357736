/*
 * Turns mouse presses and releases, moves, keys and menu commands into edits of a LayoutDocument.
 * It is driven by a mode and by m_state, a click count that every enterMode call resets to 1. Mark
 * entry takes a first-choice click and a last-choice click per question, or a single click when a
 * question has one choice. Registration marks take three clicks and image areas take four,
 * gathered in m_corners. In mark entry, a press on an oval or registration mark grabs it for
 * Dragging until the release. A press on the score box picks the score up, and the release puts it
 * down again. Every handler returns a Reaction: whether to redraw, and optionally where to send
 * the cursor.
 */
#include "omr/editor/LayoutInteraction.h"

#include <algorithm>
#include <cmath>

#include "HitTests.h"
#include "LayoutDrawing.h"
#include "Reactions.h"
#include "StatusTexts.h"
#include "omr/editor/ViewScale.h"

namespace omr::editor {
namespace {

constexpr std::string_view kDeleteAreaText = "この切り出し画像を削除します。よろしいですか？";
constexpr std::string_view kDeleteAreaCaption = "切り出し画像範囲を削除";

// The score text's top-left lies this far left of and above the point the user clicks.
constexpr Point kScoreClickOffset{65, 35};

// (0,0) stands for "not set" in m_first and m_end. A real click at the origin reads as unset too.
bool isSet(Point p) { return !(p == Point{}); }

Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

int ovalCountOf(const LayoutDocument& document, int question) {
  const auto marks = document.marks();
  return static_cast<int>(std::count_if(
      marks.begin(), marks.end(), [&](const MarkRecord& r) { return r.question == question; }));
}

// The index must be in range. The result is true when no oval of the same question has a higher
// choice.
bool isLastChoice(const LayoutDocument& document, int index) {
  const auto marks = document.marks();
  const MarkRecord& oval = marks[static_cast<std::size_t>(index)];
  return std::none_of(marks.begin(), marks.end(), [&](const MarkRecord& r) {
    return r.question == oval.question && r.choice > oval.choice;
  });
}

}  // namespace

LayoutInteraction::LayoutInteraction(LayoutDocument& document, EditorPrompts& prompts)
    : m_document(document), m_prompts(prompts) {}

// enterMode leaves m_first, m_end, m_tilt and m_rowStep alone, so only reset clears them. The
// points and the tilt stay in the status line across mode changes.
void LayoutInteraction::reset() {
  enterMode(Mode::MarkEntry);
  m_first = Point{};
  m_end = Point{};
  m_tilt = 0.0;
  m_rowStep = 0;
}

void LayoutInteraction::enterMode(Mode mode) {
  m_mode = mode;
  m_state = 1;
  m_corners.fill(Point{});
  m_grab.reset();
}

// --- menu commands -------------------------------------------------------------------------

void LayoutInteraction::startMarkEntry(const MarkEntrySettings& settings) {
  m_document.setCurrentKind(settings.kind);
  m_document.setChoicesPerQuestion(
      std::clamp(settings.choices, kMinChoicesPerQuestion, kMaxChoicesPerQuestion));
  const int width = std::clamp(settings.ovalWidth, kMinOvalSize, kMaxOvalWidth);
  const int height = std::clamp(settings.ovalHeight, kMinOvalSize, kMaxOvalHeight);
  if (width != m_document.ovalWidth() || height != m_document.ovalHeight()) {
    m_document.setOvalSize(width, height);
  }
  enterMode(Mode::MarkEntry);
}

void LayoutInteraction::startRegistrationMarks(int radius) {
  if (radius != m_document.markRadius()) m_document.setMarkRadius(radius);
  enterMode(Mode::RegistrationMarks);
}

void LayoutInteraction::startMultiToggle() { enterMode(Mode::MultiToggle); }
void LayoutInteraction::startImageArea() { enterMode(Mode::ImageArea); }
void LayoutInteraction::startScorePosition() { enterMode(Mode::ScorePosition); }

Reaction LayoutInteraction::undo() {
  // Nothing is undone while an item is grabbed. Pending clicks are cancelled without touching the
  // document. Otherwise the last question is removed, and a redraw is asked only when something
  // was actually undone.
  if (m_grab) return {};
  if (m_state > 1) {
    cancelClicks();
  } else if (!m_document.undoLastQuestion()) {
    return {};
  }
  return redrawn();
}

Reaction LayoutInteraction::redo() {
  // Redo is refused during a drag or partway through a question, as well as when there is nothing
  // to redo.
  if (m_grab || m_state > 1 || !m_document.redoQuestion()) return {};
  return redrawn();
}

Reaction LayoutInteraction::enlarge() {
  // imageFromView multiplies by m_zoom/100, so a lower zoom value shows the image larger. The
  // tests bound it between 100 and 400, with steps of 50.
  m_zoom = std::max(kMinZoom, m_zoom - kZoomStep);
  return redrawn();
}

Reaction LayoutInteraction::shrink() {
  m_zoom = std::min(kMaxZoom, m_zoom + kZoomStep);
  return redrawn();
}

// The mode, m_first and m_end are kept, so the next question can still be predicted from them.
void LayoutInteraction::cancelClicks() {
  m_state = 1;
  m_tilt = 0.0;
  m_corners.fill(Point{});
}

void LayoutInteraction::updateTilt() {
  const int dx = m_end.x - m_first.x;
  // For example, first (100,200) and end (300,210) give atan(10/200) = 0.049958 rad. A vertical
  // pair (dx 0) gives 0, which the status line shows as unset.
  m_tilt = dx == 0 ? 0.0 : std::atan(static_cast<double>(m_end.y - m_first.y) / dx);
}

// --- mouse ---------------------------------------------------------------------------------

Reaction LayoutInteraction::leftPress(Point position, Modifiers modifiers) {
  m_cursor = position;
  switch (m_mode) {
    case Mode::MarkEntry:
      // The second press of a question always finishes it, even on top of an existing oval or
      // area.
      return m_state == 1 ? pressInMarkEntry(position, modifiers) : finishQuestion(position);
    case Mode::RegistrationMarks:
      return pressInRegistrationMarks(position);
    case Mode::MultiToggle:
      return pressInMultiToggle(position);
    case Mode::ImageArea:
      return pressInImageArea(position);
    case Mode::ScorePosition:
    // Score placement happens on release, not on press.
    case Mode::Dragging:
      return {};
  }
  return {};
}

Reaction LayoutInteraction::mouseMove(Point position) {
  m_cursor = position;
  if (m_mode == Mode::Dragging) {
    moveGrabbed(position);
    return redrawn();
  }
  // Rubber lines and the oval preview follow the cursor.
  const bool followsCursor = m_state > 1 && m_mode != Mode::MultiToggle;
  // Moves outside a drag ask for a redraw only when rubber lines or a preview follow the cursor.
  return Reaction{followsCursor, std::nullopt};
}

Reaction LayoutInteraction::leftRelease(Point position) {
  m_cursor = position;
  if (m_mode == Mode::Dragging) {
    moveGrabbed(position);
    enterMode(Mode::MarkEntry);
    return redrawn();
  }
  if (m_mode == Mode::ScorePosition) {
    // The click point minus (65,35) is stored. For example, a click at (100,100) stores the score
    // at (35,65).
    m_document.setScorePosition(position - kScoreClickOffset);
    enterMode(Mode::MarkEntry);
    return redrawn();
  }
  return {};
}

Reaction LayoutInteraction::pressInMarkEntry(Point position, Modifiers modifiers) {
  // Grabbing comes first. Then every area under the point may trigger a yes/no prompt, even when
  // something was grabbed. After that, the score box is tested and only then an empty spot starts
  // a question.
  const bool grabbed = grabAt(position);
  // Every area under the click is offered for deletion, grabbed item or not.
  const bool onArea = offerAreaDelete(position);
  if (grabbed) {
    m_mode = Mode::Dragging;
    editGrabbedOval(modifiers);
    return redrawn();
  }
  if (pickUpScore(position)) return redrawn();
  if (onArea) return redrawn();
  return startQuestion(position);
}

bool LayoutInteraction::grabAt(Point position) {
  const int oval =
      ovalAt(m_document.marks(), position, m_document.ovalWidth(), m_document.ovalHeight());
  // A registration mark wins over an oval under the same point. Grab::item holds -1 to -3 for
  // marks and the oval index otherwise. The offset keeps the grabbed point in the same place
  // relative to the centre while dragging.
  const int mark = registrationMarkAt(m_document, position);
  if (mark != 0) {
    m_grab = Grab{mark, position - m_document.registrationMark(-mark - 1)};
  } else if (oval >= 0) {
    const MarkRecord& record = m_document.marks()[static_cast<std::size_t>(oval)];
    m_grab = Grab{oval, position - Point{record.x, record.y}};
  }
  return m_grab.has_value();
}

// Shift removes the grabbed oval when it ends its question (or the list); Ctrl adds the next
// choice beside a question's last oval.
void LayoutInteraction::editGrabbedOval(Modifiers modifiers) {
  // Grabbed registration marks (negative items) are never edited here.
  if (!m_grab || m_grab->item < 0) return;
  const int index = m_grab->item;
  const bool last = isLastChoice(m_document, index);
  // The record is copied before the list is edited below.
  const MarkRecord oval = m_document.marks()[static_cast<std::size_t>(index)];
  if (modifiers.shift) {
    // Removal happens only for the last choice of its question or the last record in the list.
    // enterMode then ends the drag and drops the grab, so the removed index is never moved.
    if (last || index + 1 == static_cast<int>(m_document.marks().size())) {
      m_document.removeOval(index);
      enterMode(Mode::MarkEntry);
    }
  } else if (modifiers.ctrl && last) {
    // The new choice goes right after the grabbed oval, one oval width to the right. The grab
    // stays on the original oval.
    m_document.insertOval(index + 1, MarkRecord{oval.x + m_document.ovalWidth(), oval.y,
                                                oval.question, oval.choice + 1, oval.kind});
  }
}

bool LayoutInteraction::offerAreaDelete(Point position) {
  bool hit = false;
  // i only advances past an area that is kept. A removal shifts the next area into slot i, and the
  // size is read again on each pass.
  for (int i = 0; i < static_cast<int>(m_document.imageAreas().size());) {
    if (!insidePolygon(m_document.imageAreas()[static_cast<std::size_t>(i)].corners, position)) {
      ++i;
      continue;
    }
    hit = true;
    if (m_prompts.askYesNo(kDeleteAreaText, kDeleteAreaCaption)) {
      m_document.removeImageArea(i);
    } else {
      ++i;
    }
  }
  return hit;
}

// The release of the same click places the score again.
bool LayoutInteraction::pickUpScore(Point position) {
  if (!insideScoreBox(m_document.scorePosition(), position)) return false;
  // Point{} is not drawn, because the score needs coordinates above 0. It stays hidden until the
  // release sets it.
  m_document.setScorePosition(Point{});
  enterMode(Mode::ScorePosition);
  return true;
}

void LayoutInteraction::moveGrabbed(Point position) {
  if (!m_grab) return;
  const Point centre = position - m_grab->offset;
  if (m_grab->item < 0) {
    // For example, item -1 refers to registration mark 0 and item -3 to mark 2.
    const int index = -m_grab->item - 1;
    if (!(m_document.registrationMark(index) == centre)) {
      m_document.setRegistrationMark(index, centre);
    }
    return;
  }
  const auto marks = m_document.marks();
  // This guards against an item index that no longer exists in the marks list.
  if (m_grab->item >= static_cast<int>(marks.size())) return;
  const MarkRecord& record = marks[static_cast<std::size_t>(m_grab->item)];
  if (!(Point{record.x, record.y} == centre)) m_document.moveOval(m_grab->item, centre);
}

Reaction LayoutInteraction::startQuestion(Point position) {
  // A one-choice question is added at once, with the first and last points equal, and m_state
  // stays 1. The tests show these questions come out as multi-answer.
  if (m_document.choicesPerQuestion() == 1) {
    m_document.addQuestion(position, position);
    return redrawn();
  }
  const Point previousFirst = m_first;
  m_first = position;
  m_state = 2;
  Reaction reaction = redrawn();
  if (!isSet(previousFirst)) return reaction;
  // The row step is stored in screen pixels. For example, the previous first click at y 200 and
  // this one at y 270 at zoom 150 give 70 * 100 / 150 = 46.
  m_rowStep = (position.y - previousFirst.y) * 100 / m_zoom;
  // The last choice is expected where it lay relative to the previous question's first choice.
  if (isSet(m_end)) {
    // For example, previous first (100,200), previous end (300,210) and new first (100,270) send
    // the cursor to (300,280).
    reaction.cursor =
        CursorRequest{CursorRequest::Kind::ToImagePosition, position + (m_end - previousFirst)};
  }
  return reaction;
}

Reaction LayoutInteraction::finishQuestion(Point position) {
  m_end = position;
  updateTilt();
  m_document.addQuestion(m_first, m_end);
  m_state = 1;
  Reaction reaction = redrawn();
  // The next question's first choice is expected one row step below this one's.
  if (m_rowStep != 0) {
    // The step is converted back to image pixels at the current zoom. For example, first (100,270)
    // with step 46 at zoom 150 gives y 270 + 69 = 339.
    reaction.cursor = CursorRequest{CursorRequest::Kind::ToImagePosition,
                                    Point{m_first.x, m_first.y + m_rowStep * m_zoom / 100}};
  }
  return reaction;
}

Reaction LayoutInteraction::pressInRegistrationMarks(Point position) {
  // States 1 to 3 place marks 0 to 2. The first two clicks also set the first and end points and
  // the tilt.
  const int index = m_state - 1;
  m_document.setRegistrationMark(index, position);
  m_corners[static_cast<std::size_t>(index)] = position;
  if (m_state == 1) {
    m_first = position;
  } else if (m_state == 2) {
    m_end = position;
    updateTilt();
  }
  if (m_state == 3) {
    enterMode(Mode::MarkEntry);
  } else {
    ++m_state;
  }
  return redrawn();
}

Reaction LayoutInteraction::pressInMultiToggle(Point position) {
  const int index =
      ovalAt(m_document.marks(), position, m_document.ovalWidth(), m_document.ovalHeight());
  // A click that misses every oval does nothing and asks for no redraw.
  if (index < 0) return {};
  const int question = m_document.marks()[static_cast<std::size_t>(index)].question;
  if (!m_document.isMultiAnswer(question)) {
    m_document.setMultiAnswer(question, true);
  } else if (ovalCountOf(m_document, question) != 1) {
    // A question with one oval can only be read as multi-answer.
    m_document.setMultiAnswer(question, false);
  }
  return redrawn();
}

Reaction LayoutInteraction::pressInImageArea(Point position) {
  // Each of the four clicks fills one corner. The fourth click builds the area and returns to mark
  // entry.
  m_corners[static_cast<std::size_t>(m_state - 1)] = position;
  if (m_state < 4) {
    ++m_state;
  } else {
    m_document.addImageArea(imageAreaFromCorners(m_corners));
    enterMode(Mode::MarkEntry);
  }
  return redrawn();
}

// --- what the view shows -------------------------------------------------------------------

DrawList LayoutInteraction::drawList() const {
  DrawList drawing = documentDrawing(m_document);
  // The preview spreads the ovals from the first click to the cursor. They are numbered as the
  // next question and drawn as single-answer. For example, 3 choices from (100,700) to (300,720)
  // put the middle oval at (200,710).
  if (m_mode == Mode::MarkEntry && m_state == 2) {
    const int question = m_document.questionCount();
    const auto centres = spreadChoices(m_first, m_cursor, m_document.choicesPerQuestion());
    for (int choice = 0; choice < static_cast<int>(centres.size()); ++choice) {
      const Point c = centres[static_cast<std::size_t>(choice)];
      drawing.preview.push_back(
          ovalShape(MarkRecord{c.x, c.y, question, choice, m_document.currentKind()},
                    m_document.ovalWidth(), m_document.ovalHeight(), false));
    }
  }
  if (m_mode == Mode::RegistrationMarks || m_mode == Mode::ImageArea) {
    // Each corner placed so far gets a line to the cursor, giving m_state - 1 lines.
    for (int i = 0; i + 1 < m_state; ++i) {
      drawing.rubberLines.push_back(LineShape{m_corners[static_cast<std::size_t>(i)], m_cursor});
    }
  }
  return drawing;
}

std::string LayoutInteraction::prompt() const {
  return promptText(m_mode, m_state, m_document.questionCount());
}

std::string LayoutInteraction::statusText() const {
  return positionLine(prompt(), m_cursor, m_first, m_end, m_tilt);
}

}  // namespace omr::editor
