// sheetwright: the layout editor.
//
//   sheetwright [FILE]                   the main window, FILE opened as if dropped on it
//   sheetwright --screenshots DIR SCAN LAYOUT
//                                        saves PNG pictures of the window into DIR: LAYOUT
//                                        imported over SCAN, and a question being entered
//                                        (for checking how the window looks)

#include <QApplication>

#include "ScreenshotTour.h"
#include "omr/editor/ui/QtEditorPrompts.h"
#include "omr/platform/QtTranslations.h"
#include "omr/editor/ui/SheetwrightWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Sheetwright"));
  omr::platform::installQtTranslations(app);
  const QStringList args = QApplication::arguments();
  const qsizetype shots = args.indexOf(QStringLiteral("--screenshots"));
  if (shots >= 0) {
    if (shots + 3 >= args.size()) return 2;
    return omr::editor::app::saveScreenshots(args[shots + 1], args[shots + 2], args[shots + 3]);
  }
  omr::editor::ui::SheetwrightWindow window;
  window.show();
  if (args.size() > 1) window.openFile(omr::editor::ui::pathFromQt(args[1]));
  return QApplication::exec();
}
