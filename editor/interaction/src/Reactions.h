#pragma once
// Reactions that several event handlers give.

#include "omr/editor/LayoutInteraction.h"

namespace omr::editor {

inline Reaction redrawn() { return Reaction{true, std::nullopt}; }

inline Reaction cursorBy(int dx, int dy) {
  return Reaction{false, CursorRequest{CursorRequest::Kind::ByScreenPixels, Point{dx, dy}}};
}

}  // namespace omr::editor
