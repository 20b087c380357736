#pragma once
// The digital scoring grid as a Qt table model over DigitalGrid: file name, cut-out picture and
// score. The view asks only for the rows it paints, so pictures are decoded as they come into
// view (CutOutPictures).

#include <QAbstractTableModel>

#include "omr/reader/DigitalGrid.h"
#include "omr/reader/ui/CutOutPictures.h"

namespace omr::reader::ui {

class DigitalTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  DigitalTableModel(DigitalGrid& grid, CutOutPictures& pictures, QObject* parent = nullptr)
      : QAbstractTableModel(parent), m_grid(grid), m_pictures(pictures) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // After DigitalGrid was filled or changed.
  void reload();
  void scoresChanged();

 private:
  DigitalGrid& m_grid;
  CutOutPictures& m_pictures;
};

}  // namespace omr::reader::ui
