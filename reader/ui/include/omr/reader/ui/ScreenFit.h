#pragma once
// Keeps a top-level window whole on its screen: a stored place or size from a larger screen (or
// a different monitor layout) must not leave the window's bottom or buttons out of reach.

class QWidget;

namespace omr::reader::ui {

// Moves `window` up/left and shrinks it where needed so that it lies inside the available area
// of its screen, its frame included (the frame's size is estimated while the window manager has
// not framed it yet). A window that fits is left where it is, so the window manager still places
// a window that was never positioned.
void keepOnScreen(QWidget& window);

}  // namespace omr::reader::ui
