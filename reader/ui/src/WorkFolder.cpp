/*
 * Returns a fixed subfolder of the user's writable documents location, computed on each call and
 * not created here.
 */
#include "omr/reader/ui/WorkFolder.h"

#include <QStandardPaths>

namespace omr::reader::ui {

std::filesystem::path workFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return std::filesystem::path(documents.toStdString()) / "ovalyn";
}

}  // namespace omr::reader::ui
