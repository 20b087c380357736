#pragma once
// The editor's single view: the sample image at 100 / zoom scale with the layout drawn over it.
// Left-button and key events go to the LayoutInteraction; the right button drags the view.

#include <QAbstractScrollArea>
#include <QPixmap>

#include "omr/editor/LayoutInteraction.h"
#include "omr/editor/ViewScale.h"

namespace omr::editor::ui {

class LayoutView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  LayoutView(LayoutInteraction& interaction, QWidget* parent);

  // After another image was opened or the zoom changed: the scaled picture is made again.
  void pictureChanged();
  // Carries out what an interaction call asked of the view.
  void apply(const Reaction& reaction);

  // The scroll position in screen pixels, as the coordinate conversion takes it.
  Point scrollPosition() const;
  // Where an image position lies in the viewport at the current zoom and scroll.
  QPoint viewportPoint(Point image) const;

 signals:
  // The status bar's text after an event changed it.
  void statusChanged(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Point imagePosition(const QPoint& viewportPosition) const;
  void updateScrollRanges();
  void showZoom();
  const QPixmap& scaledPicture();
  void moveCursor(const CursorRequest& request);

  LayoutInteraction& m_interaction;
  QPixmap m_scaledPicture;     // the picture at 100 / m_pictureZoom, made when first painted
  int m_pictureZoom = 0;       // 0: m_scaledPicture is out of date
  int m_shownZoom = kMinZoom;  // the zoom the scroll ranges were set for
  bool m_rightDragging = false;
  QPoint m_dragStart;
  QPoint m_dragStartScroll;
};

}  // namespace omr::editor::ui
