#include "omr/reader/ui/CutOutPictures.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace omr::reader::ui {

QSize CutOutPictures::measure(const QString& path) {
  QImageReader reader(path);
  return reader.size();
}

QPixmap CutOutPictures::picture(const QString& path) {
  if (const QPixmap* decoded = m_pictures.object(path)) return *decoded;
  QImage image = QImageReader(path).read();
  // All cut-outs of an area share one size; one that does not is scaled here, once.
  if (m_size.isValid() && !image.isNull() && image.size() != m_size) image = image.scaled(m_size);
  ++m_decoded;
  auto* decoded = new QPixmap(QPixmap::fromImage(std::move(image)));
  const QPixmap picture = *decoded;
  const qsizetype kilobytes = std::max<qsizetype>(1, qsizetype(decoded->width()) * decoded->height() * 4 / 1024);
  m_pictures.insert(path, decoded, kilobytes);
  return picture;
}

}  // namespace omr::reader::ui
