#pragma once
// The cut-out pictures of the digital scoring panel, decoded only when a row comes into view and
// kept, so that a class of hundreds opens at once and scrolls without decoding a picture twice.

#include <QCache>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace omr::reader::ui {

class CutOutPictures {
 public:
  // The picture's size from its file header, without decoding it; empty when unreadable.
  static QSize measure(const QString& path);

  // Pictures decoded from now on are shown at `size` (the area's first cut-out); a cut-out of
  // another size is scaled to it once, when decoded. Each area has files of its own, so what was decoded for
  // another area stays valid and is kept for switching back.
  void setSize(QSize size) { m_size = size; }
  QSize size() const { return m_size; }

  // The decoded picture, decoding it on first use; a null pixmap when the file does not decode.
  QPixmap picture(const QString& path);

  // A new run may have written new cut-outs under the same names.
  void clear() {
    m_pictures.clear();
    m_decoded = 0;
  }
  // How many files were decoded since the last clear: a measure of the work done.
  int decodedCount() const { return m_decoded; }

 private:
  QSize m_size;
  // Bounded in kilobytes: a large class's cut-outs of every area need not all stay in memory.
  QCache<QString, QPixmap> m_pictures{256 * 1024};
  int m_decoded = 0;
};

}  // namespace omr::reader::ui
