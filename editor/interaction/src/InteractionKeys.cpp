// The keys of the editor view: Esc, cursor moves, moving every oval, and the size keys.

#include <algorithm>

#include "Reactions.h"
#include "omr/editor/LayoutInteraction.h"

namespace omr::editor {
namespace {

constexpr int kPageScreenPixels = 100;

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

int atLeastSmallest(int size) { return std::max(kSmallestKeyedSize, size); }

}  // namespace

Reaction LayoutInteraction::keyPress(Key key, Modifiers modifiers) {
  if (modifiers.ctrl) {
    if (key == Key::Z) return undo();
    if (key == Key::Y) return redo();
    return {};
  }
  switch (key) {
    case Key::Escape:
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

Reaction LayoutInteraction::changeSize(Key key) {
  int width = m_document.ovalWidth();
  int height = m_document.ovalHeight();
  int radius = m_document.markRadius();
  switch (key) {
    case Key::A:
      width = atLeastSmallest(width + 2);
      break;
    case Key::S:
      width = atLeastSmallest(width - 2);
      break;
    case Key::W:
      height = atLeastSmallest(height + 2);
      break;
    case Key::Z:
      height = atLeastSmallest(height - 2);
      break;
    case Key::D:
      radius = atLeastSmallest(radius + 1);
      break;
    case Key::F:
      radius = atLeastSmallest(radius - 1);
      break;
    default:
      return {};
  }
  if (width != m_document.ovalWidth() || height != m_document.ovalHeight()) {
    m_document.setOvalSize(width, height);
  } else if (radius != m_document.markRadius()) {
    m_document.setMarkRadius(radius);
  } else {
    return {};
  }
  return redrawn();
}

}  // namespace omr::editor
