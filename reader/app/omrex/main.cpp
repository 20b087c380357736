// omrex: the reading program.

#include <QApplication>

#include "omr/reader/ui/MainForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("Omrex");
  omr::reader::ui::MainForm window;
  window.show();
  return QApplication::exec();
}
