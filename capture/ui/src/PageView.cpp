/*
 * Shows one page image scaled to fit the widget and centred over the palette's dark colour, and
 * converts an RGB view into a QImage for it.
 */
#include "omr/capture/ui/PageView.h"

#include <QPainter>

namespace omr::capture::ui {

// Every paint covers the whole area, so Qt need not clear it first.
PageView::PageView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void PageView::setPage(QImage page) {
  m_page = std::move(page);
  update();
}

void PageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Dark));
  if (m_page.isNull()) return;
  // E.g. a 200×100 page in a 300×300 widget fits as 300×150, placed at (0, 75).
  const QSize fitted = m_page.size().scaled(size(), Qt::KeepAspectRatio);
  const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                     fitted);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, m_page);
}

QImage toQImage(const imaging::RgbView& image) {
  if (image.empty()) return {};
  // The constructor only wraps the view's pixels; copy() gives an image that owns them and
  // outlives the view.
  return QImage(image.data, image.width, image.height, qsizetype(image.stride),
                QImage::Format_RGB888)
      .copy();
}

}  // namespace omr::capture::ui
