#include "omr/reader/ui/frmImage.h"

#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include "omr/reader/ui/QtPrompts.h"

namespace omr::reader::ui {
namespace {

// A thin frame around the picture.
constexpr int kPictureMarginPixels = 3;

QPixmap pixmapOf(const imaging::RgbImage& picture) {
  const QImage image(picture.data(), picture.width(), picture.height(),
                     static_cast<qsizetype>(picture.stride()), QImage::Format_RGB888);
  return QPixmap::fromImage(image);  // a deep copy: the picture may go
}

}  // namespace

frmImage::frmImage(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmImage");
  setAttribute(Qt::WA_ShowWithoutActivating);  // the result table keeps the keyboard
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kPictureMarginPixels, kPictureMarginPixels, kPictureMarginPixels,
                             kPictureMarginPixels);
  m_picShow = new QLabel(this);
  m_picShow->setObjectName("picShow");
  m_picShow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(m_picShow);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // the window fits the picture
}

void frmImage::showImage(const ResultTables& tables, const ViewerRun& run, int row, int col,
                         bool forceRotate, UserPrompts& prompts) {
  const QSize screenSize = screen()->size();
  const auto shot = m_viewer.showImage(tables, run, row, col, forceRotate,
                                       {screenSize.width(), screenSize.height()}, prompts);
  if (!shot) return;
  m_picShow->setPixmap(pixmapOf(shot->picture));
  m_picShow->setFixedSize(shot->picture.width(), shot->picture.height());
  setWindowTitle(toQt(shot->caption));
  if (isHidden()) {
    placeInCorner();
    show();
  }
  raise();  // above the result panel, which a click on a cell brings up over the same corner
}

// The frame goes into the screen's top-left corner, title bar included. Until the window manager
// has framed this window once, a position is taken as the inside's, so the result panel's frame
// tells how far in that is.
void frmImage::placeInCorner() {
  const QPoint corner = screen()->availableGeometry().topLeft();
  const bool framed = frameGeometry() != geometry();
  const QWidget* panel = parentWidget();
  const QPoint frameOffset =
      framed || !panel ? QPoint() : panel->geometry().topLeft() - panel->frameGeometry().topLeft();
  move(corner + frameOffset);
}

void frmImage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

void frmImage::closeEvent(QCloseEvent* event) {
  hide();
  event->ignore();
}

}  // namespace omr::reader::ui
