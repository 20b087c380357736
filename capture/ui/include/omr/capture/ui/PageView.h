#pragma once
// A page scaled to fit the widget, centred, keeping its proportions: the last page in the main
// window, and the "ﾌﾟﾚﾋﾞｭｰ" window of the last output page.

#include <QImage>
#include <QWidget>

#include "omr/imaging/RgbImage.h"

namespace omr::capture::ui {

class PageView : public QWidget {
  Q_OBJECT

 public:
  explicit PageView(QWidget* parent = nullptr);
  void setPage(QImage page);
  const QImage& page() const { return m_page; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_page;
};

// An RGB image as Qt shows it (a copy).
QImage toQImage(const imaging::RgbView& image);

}  // namespace omr::capture::ui
