#pragma once
// The image viewer window: the part of a sheet's scan around one question, for checking a
// reading against the paper. The work is ImageViewer's; the window shows its picture and
// caption. Escape and closing only hide it, so the decoded scan is kept for the next cell.

#include <QWidget>

#include "omr/reader/ImageViewer.h"

class QLabel;

namespace omr::reader::ui {

class frmImage : public QWidget {
  Q_OBJECT

 public:
  explicit frmImage(QWidget* parent = nullptr);

  // Shows the cell at `row`, `col` (ImageViewer::showImage against this window's screen); a
  // hidden window appears at the screen's top-left corner, without taking the keyboard.
  void showImage(const ResultTables& tables, const ViewerRun& run, int row, int col,
                 bool forceRotate, UserPrompts& prompts);
  QLabel* picShow() const { return m_picShow; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void placeInCorner();

  ImageViewer m_viewer;
  QLabel* m_picShow = nullptr;
};

}  // namespace omr::reader::ui
