/*
 * Shows the document's picture, scaled to 100 / zoom, in a scroll area, and passes mouse and key
 * input, converted to image positions, to the LayoutInteraction. Each interaction call returns a
 * Reaction; apply() turns it into a repaint, a zoom change or a cursor move, and the status text
 * is then emitted. The scaled pixmap is built on the next paint and cached by zoom.
 * pictureChanged() invalidates that cache and resets the scroll ranges. Scroll bar values are
 * screen pixels and feed both painting and the coordinate conversion.
 */
#include "omr/editor/ui/LayoutView.h"

#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <array>
#include <utility>

#include "omr/editor/ViewScale.h"
#include "omr/editor/ui/DrawListPainter.h"
#include "omr/editor/ui/QtEditorPrompts.h"

namespace omr::editor::ui {
namespace {

const QColor kBackground(160, 160, 160);
constexpr int kArrowScrollStep = 20;

// Only these keys reach the interaction; keyPressEvent leaves every other key to the base class.
const std::array<std::pair<int, Key>, 13> kKeys = {{
    {Qt::Key_Escape, Key::Escape},
    {Qt::Key_PageUp, Key::PageUp},
    {Qt::Key_PageDown, Key::PageDown},
    {Qt::Key_Left, Key::Left},
    {Qt::Key_Right, Key::Right},
    {Qt::Key_Up, Key::Up},
    {Qt::Key_Down, Key::Down},
    {Qt::Key_A, Key::A},
    {Qt::Key_S, Key::S},
    {Qt::Key_W, Key::W},
    {Qt::Key_Z, Key::Z},
    {Qt::Key_D, Key::D},
    {Qt::Key_F, Key::F},
}};

// A linear search; any key not in kKeys gives nullopt.
std::optional<Key> editorKey(int qtKey) {
  for (const auto& [code, key] : kKeys) {
    if (code == qtKey) return key;
  }
  return std::nullopt;
}

// Only Shift and Control are passed on.
Modifiers modifiersOf(Qt::KeyboardModifiers modifiers) {
  return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier)};
}

QImage qtImage(const imaging::RgbImage& picture) {
  // Wraps the pixels without copying; the caller scales or copies before they could change.
  return QImage(picture.data(), picture.width(), picture.height(),
                static_cast<qsizetype>(picture.stride()), QImage::Format_RGB888);
}

}  // namespace

LayoutView::LayoutView(LayoutInteraction& interaction, QWidget* parent)
    : QAbstractScrollArea(parent), m_interaction(interaction) {
  // Without tracking, moves with no button down would not reach the interaction or update the
  // status text.
  viewport()->setMouseTracking(true);
  // Every pixel is painted each time, so Qt need not clear the background first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // Key presses reach keyPressEvent only when the view can take focus.
  setFocusPolicy(Qt::StrongFocus);
  horizontalScrollBar()->setSingleStep(kArrowScrollStep);
  verticalScrollBar()->setSingleStep(kArrowScrollStep);
}

void LayoutView::pictureChanged() {
  m_shownZoom = m_interaction.zoom();
  // Zero marks the pixmap stale; scaledPicture rebuilds it on the next paint.
  m_pictureZoom = 0;
  m_scaledPicture = QPixmap();
  updateScrollRanges();
  viewport()->update();
}

void LayoutView::apply(const Reaction& reaction) {
  // A zoom change takes precedence, because showZoom repaints everything anyway.
  if (m_interaction.zoom() != m_shownZoom) {
    showZoom();
  } else if (reaction.redraw) {
    viewport()->update();
  }
  if (reaction.cursor) moveCursor(*reaction.cursor);
}

// The image point at the view's top-left corner stays there.
void LayoutView::showZoom() {
  const int zoom = m_interaction.zoom();
  const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
  // With scroll 200 at shown zoom 100 and new zoom 200, the result is 200 * 100 / 200 = 100.
  const QPoint kept = scroll * m_shownZoom / zoom;
  // This must run before setValue: the old ranges would otherwise clamp the kept position.
  pictureChanged();
  horizontalScrollBar()->setValue(kept.x());
  verticalScrollBar()->setValue(kept.y());
}

Point LayoutView::scrollPosition() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

QPoint LayoutView::viewportPoint(Point image) const {
  const Point view = viewFromImage(image, scrollPosition(), m_interaction.zoom());
  return {view.x, view.y};
}

Point LayoutView::imagePosition(const QPoint& viewportPosition) const {
  return imageFromView({viewportPosition.x(), viewportPosition.y()}, scrollPosition(),
                       m_interaction.zoom());
}

void LayoutView::updateScrollRanges() {
  const imaging::RgbImage& picture = m_interaction.document().picture();
  const int zoom = m_interaction.zoom();
  // A picture 2000 pixels wide at zoom 200 is 1000 screen pixels; with an 800-pixel viewport the
  // maximum is 200, and 0 when the picture fits.
  const int width = picture.width() * 100 / zoom;
  const int height = picture.height() * 100 / zoom;
  const QSize page = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, width - page.width()));
  horizontalScrollBar()->setPageStep(page.width());
  verticalScrollBar()->setRange(0, std::max(0, height - page.height()));
  verticalScrollBar()->setPageStep(page.height());
}

const QPixmap& LayoutView::scaledPicture() {
  const int zoom = m_interaction.zoom();
  // Cache hit. The zoom is the only key, so another image must go through pictureChanged.
  if (m_pictureZoom == zoom) return m_scaledPicture;
  const imaging::RgbImage& picture = m_interaction.document().picture();
  m_pictureZoom = zoom;
  // An empty picture leaves a null pixmap; paintEvent then draws only the background and the draw
  // list.
  if (picture.empty()) {
    m_scaledPicture = QPixmap();
  } else if (zoom == kMinZoom) {
    m_scaledPicture = QPixmap::fromImage(qtImage(picture));
  } else {
    // Uses the same integer size as updateScrollRanges, so the pixmap and the scroll ranges agree.
    m_scaledPicture = QPixmap::fromImage(
        qtImage(picture).scaled(picture.width() * 100 / zoom, picture.height() * 100 / zoom,
                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  return m_scaledPicture;
}

void LayoutView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect exposed = event->rect();
  // The opaque-paint attribute means Qt does not clear the area, and this fill covers whatever the
  // picture does not.
  painter.fillRect(exposed, kBackground);
  const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
  const QPixmap& picture = scaledPicture();
  if (!picture.isNull()) {
    // Exposed (0,0,100,100) with scroll (200,600) takes source (200,600,100,100) from the pixmap
    // and draws it at (0,0).
    const QRect source = exposed.translated(scroll).intersected(picture.rect());
    painter.drawPixmap(source.translated(-scroll), picture, source);
  }
  paintDrawList(painter, m_interaction.drawList(), {m_interaction.zoom(), scroll}, exposed);
}

void LayoutView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollRanges();
}

// Only the strip that scrolled into view is painted again.
void LayoutView::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

void LayoutView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The right button only drags the view and never reaches the interaction.
    m_rightDragging = true;
    m_dragStart = event->position().toPoint();
    m_dragStartScroll = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  apply(m_interaction.leftPress(imagePosition(event->position().toPoint()),
                                modifiersOf(event->modifiers())));
  emit statusChanged(toQt(m_interaction.prompt()));
}

void LayoutView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  if (m_rightDragging) {
    // The scroll position follows the cursor's movement from where the button went down.
    const QPoint moved = position - m_dragStart;
    // With a press at (100,100) and scroll (50,50), a move to (130,90) sets the scroll to (80,40),
    // clamped by the scroll bars.
    horizontalScrollBar()->setValue(m_dragStartScroll.x() + moved.x());
    verticalScrollBar()->setValue(m_dragStartScroll.y() + moved.y());
    return;
  }
  apply(m_interaction.mouseMove(imagePosition(position)));
  // On moves the status text is emitted; after presses, releases and keys it is the prompt.
  emit statusChanged(toQt(m_interaction.statusText()));
}

void LayoutView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    m_rightDragging = false;
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  apply(m_interaction.leftRelease(imagePosition(event->position().toPoint())));
  emit statusChanged(toQt(m_interaction.prompt()));
}

void LayoutView::keyPressEvent(QKeyEvent* event) {
  const std::optional<Key> key = editorKey(event->key());
  if (!key) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  apply(m_interaction.keyPress(*key, modifiersOf(event->modifiers())));
  emit statusChanged(toQt(m_interaction.prompt()));
}

void LayoutView::moveCursor(const CursorRequest& request) {
  // ByScreenPixels shifts the global cursor by position as an offset. Otherwise position is an
  // image point, mapped through the viewport to global coordinates.
  if (request.kind == CursorRequest::Kind::ByScreenPixels) {
    QCursor::setPos(QCursor::pos() + QPoint(request.position.x, request.position.y));
  } else {
    QCursor::setPos(viewport()->mapToGlobal(viewportPoint(request.position)));
  }
}

}  // namespace omr::editor::ui
