#pragma once
// The cut-out pictures of the digital scoring panel, decoded only when a row comes into view and
// kept, so that a class of hundreds opens at once and scrolls without decoding a picture twice.

#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace omr::reader::ui {

class CutOutPictures {
 public:
  // The picture's size from its file header, without decoding it; empty when unreadable.
  static QSize measure(const QString& path);

  // Every picture is shown at `size` (the area's first cut-out), scaled while decoding when a
  // cut-out differs. Changing the size drops what was decoded.
  void setSize(QSize size);
  QSize size() const { return m_size; }

  // The decoded picture, decoding it on first use; a null pixmap when the file does not decode.
  const QPixmap& picture(const QString& path);

  void clear() { m_pictures.clear(); }
  // How many files were decoded since the last clear: a measure of the work done.
  int decodedCount() const { return m_decoded; }
  void resetDecodedCount() { m_decoded = 0; }

 private:
  QSize m_size;
  QHash<QString, QPixmap> m_pictures;
  int m_decoded = 0;
};

}  // namespace omr::reader::ui
