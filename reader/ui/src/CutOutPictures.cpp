#include "omr/reader/ui/CutOutPictures.h"

#include <QImage>
#include <QImageReader>

namespace omr::reader::ui {

QSize CutOutPictures::measure(const QString& path) {
  QImageReader reader(path);
  return reader.size();
}

void CutOutPictures::setSize(QSize size) {
  if (size == m_size) return;
  m_size = size;
  m_pictures.clear();
}

const QPixmap& CutOutPictures::picture(const QString& path) {
  auto found = m_pictures.find(path);
  if (found != m_pictures.end()) return *found;
  QImageReader reader(path);
  // The decoder scales as it reads (a JPEG at a fraction of its size costs a fraction to decode).
  if (m_size.isValid() && reader.size().isValid() && reader.size() != m_size) reader.setScaledSize(m_size);
  ++m_decoded;
  return *m_pictures.insert(path, QPixmap::fromImage(reader.read()));
}

}  // namespace omr::reader::ui
