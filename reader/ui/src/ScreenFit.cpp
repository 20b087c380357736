#include "omr/reader/ui/ScreenFit.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace omr::reader::ui {
namespace {

// Title bar and borders of a typical window manager, used until the real frame is known.
constexpr int kEstimatedTitleBar = 32;
constexpr int kEstimatedBorder = 4;

}  // namespace

void keepOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  const bool framed = frame != inner;
  const int extraWidth = framed ? frame.width() - inner.width() : 2 * kEstimatedBorder;
  const int extraHeight = framed ? frame.height() - inner.height() : kEstimatedTitleBar + kEstimatedBorder;

  const int width = std::min(inner.width(), std::max(window.minimumWidth(), available.width() - extraWidth));
  const int height = std::min(inner.height(), std::max(window.minimumHeight(), available.height() - extraHeight));
  if (width != inner.width() || height != inner.height()) window.resize(width, height);

  const int frameWidth = width + extraWidth;
  const int frameHeight = height + extraHeight;
  // Before the window manager frames it, a window's position is where its frame will go.
  const QPoint topLeft = framed ? frame.topLeft() : inner.topLeft();
  const int left = std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() + 1 - frameWidth));
  const int top = std::clamp(topLeft.y(), available.top(), std::max(available.top(), available.bottom() + 1 - frameHeight));
  if (left != topLeft.x() || top != topLeft.y()) window.move(left, top);
}

}  // namespace omr::reader::ui
