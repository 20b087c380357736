/*
 * Presents the digital-scoring grid `m_grid` to Qt views as a flat table. There is one view row
 * per sheet row and a fixed number of columns, and cut-out pictures are fetched through
 * `m_pictures` only when a view asks for a decoration. View row r is grid row r+1, because grid
 * row 0 is the header row. `reload` makes views re-read everything, and `scoresChanged` repaints
 * the name-to-score columns of every row.
 */
#include "omr/reader/ui/DigitalTableModel.h"

#include <QColor>
#include <QPixmap>

#include "omr/reader/QbColor.h"
#include "omr/reader/ui/QtPrompts.h"

namespace omr::reader::ui {

int DigitalTableModel::rowCount(const QModelIndex& parent) const {
  // A table model is flat: a valid parent would be an item, and items have no children.
  return parent.isValid() ? 0 : m_grid.rowCount();
}

int DigitalTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kDigitalColumnCount;
}

// View rows count from 0; the grid's sheet rows from 1, under its header row.
QVariant DigitalTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row() + 1;
  const int col = index.column();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return toQt(m_grid.cellText(row, col));
    case Qt::DecorationRole: {
      // Only the picture column of a row that has a cut-out gets an image.
      if (col != kPictureColumn || !m_grid.row(row).hasCutOut) return {};
      const QPixmap picture = m_pictures.picture(QString::fromStdString(m_grid.row(row).cutOutPath));
      // A file that fails to decode shows no picture rather than an empty pixmap.
      return picture.isNull() ? QVariant() : QVariant(picture);
    }
    case Qt::ForegroundRole:
      if (col != kNameColumn) return {};
      // The marked row's name is drawn light red and every other name black, so moving the mark
      // needs only a repaint.
      return QColor::fromRgb(qbColorRgb(row == m_grid.markedRow() ? QbColor::LightRed : QbColor::Black));
    case Qt::TextAlignmentRole:
      return col == kPictureColumn ? QVariant(Qt::AlignLeft | Qt::AlignTop) : QVariant();
    default: return {};
  }
}

QVariant DigitalTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (section < 0 || section >= kDigitalColumnCount) return {};
  return toQt(kDigitalHeadings[section]);
}

void DigitalTableModel::reload() {
  beginResetModel();
  endResetModel();
}

void DigitalTableModel::scoresChanged() {
  if (m_grid.rowCount() == 0) return;
  // With no rows, index(-1, …) would be invalid, so nothing is signalled.
  emit dataChanged(index(0, kNameColumn), index(m_grid.rowCount() - 1, kScoreColumn));
}

}  // namespace omr::reader::ui
