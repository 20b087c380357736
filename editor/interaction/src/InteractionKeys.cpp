// The keys of the editor view: Esc, cursor moves, moving every oval, and the size keys.

#include <algorithm>
#include <array>

#include "Reactions.h"
#include "omr/editor/LayoutInteraction.h"

namespace omr::editor {
namespace {

// PageUp and PageDown hand this to cursorBy, so it counts screen pixels, not image pixels.
constexpr int kPageScreenPixels = 100;

// keyPress only calls this for the four arrow keys. Down reaches the default branch and gives one
// step down.
Point arrowDirection(Key key) {
  switch (key) {
    case Key::Left:
      return {-1, 0};
    case Key::Right:
      return {1, 0};
    case Key::Up:
      return {0, -1};
    default:
      return {0, 1};
  }
}

enum class Size { OvalWidth, OvalHeight, MarkRadius };

struct SizeKey {
  Key key;
  Size size;
  int step;
};

// changeSize searches this table in order. Ctrl+Z never gets here because keyPress handles Ctrl
// first. Plain Z shrinks the oval height.
constexpr std::array<SizeKey, 6> kSizeKeys{{
    {Key::A, Size::OvalWidth, 2},
    {Key::S, Size::OvalWidth, -2},
    {Key::W, Size::OvalHeight, 2},
    {Key::Z, Size::OvalHeight, -2},
    {Key::D, Size::MarkRadius, 1},
    {Key::F, Size::MarkRadius, -1},
}};

}  // namespace

Reaction LayoutInteraction::keyPress(Key key, Modifiers modifiers) {
  // With Ctrl held, only Z (undo) and Y (redo) do anything. Every other Ctrl combination returns
  // an empty reaction, so no size key fires with Ctrl.
  if (modifiers.ctrl) {
    if (key == Key::Z) return undo();
    if (key == Key::Y) return redo();
    return {};
  }
  switch (key) {
    case Key::Escape:
      // Esc only leaves multi-toggle or score placement and goes back to mark entry. In every
      // other mode it acts as undo: it cancels half-made clicks or removes the last question.
      if (m_mode == Mode::MultiToggle || m_mode == Mode::ScorePosition) {
        enterMode(Mode::MarkEntry);
        return redrawn();
      }
      return undo();
    case Key::PageUp:
      return cursorBy(0, -kPageScreenPixels);
    case Key::PageDown:
      return cursorBy(0, kPageScreenPixels);
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
      // Shift+arrow shifts every oval record by one unit in the document. A plain arrow only asks
      // the view to move the cursor one screen pixel.
      return modifiers.shift ? moveAllOvals(key) : arrowCursorMove(key);
    case Key::Y:
      return {};
    default:
      return changeSize(key);
  }
}

Reaction LayoutInteraction::arrowCursorMove(Key key) {
  const Point step = arrowDirection(key);
  return cursorBy(step.x, step.y);
}

Reaction LayoutInteraction::moveAllOvals(Key key) {
  const Point step = arrowDirection(key);
  m_document.shiftOvals(step.x, step.y);
  return redrawn();
}

// A key that is not in kSizeKeys returns an empty reaction, with no redraw.
Reaction LayoutInteraction::changeSize(Key key) {
  const auto entry = std::find_if(kSizeKeys.begin(), kSizeKeys.end(),
                                  [key](const SizeKey& k) { return k.key == key; });
  if (entry == kSizeKeys.end()) return {};
  int width = m_document.ovalWidth();
  int height = m_document.ovalHeight();
  int radius = m_document.markRadius();
  // The reference selects one of three local copies. The two sizes it does not select are written
  // back unchanged.
  int& size = entry->size == Size::OvalWidth    ? width
              : entry->size == Size::OvalHeight ? height
                                                : radius;
  // Sizes never go below kSmallestKeyedSize, which is 5 in the tests. For example, S at width 6
  // gives max(5, 4) = 5. At width 5 the result equals the old size, so nothing is written and no
  // redraw is asked.
  const int changed = std::max(kSmallestKeyedSize, size + entry->step);
  if (changed == size) return {};
  size = changed;
  if (entry->size == Size::MarkRadius) {
    m_document.setMarkRadius(radius);
  } else {
    m_document.setOvalSize(width, height);
  }
  return redrawn();
}

}  // namespace omr::editor
