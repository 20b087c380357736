// omrex: the reading program.
//
//   omrex                      the main window
//   omrex --screenshots DIR    reads the preselected sample without asking anything and saves
//                              PNG pictures of the main window, the settings panel and the result
//                              panel into DIR (for checking how the windows look)

#include <QApplication>
#include <QDir>

#include "omr/reader/ui/MainForm.h"
#include "omr/reader/ui/QtTranslations.h"
#include "omr/reader/ui/frmDetail.h"
#include "omr/reader/ui/frmSettings.h"
#include "testing/ScriptedPrompts.h"

namespace {

int saveScreenshots(const QString& folder) {
  QDir().mkpath(folder);
  omr::reader::testing::ScriptedPrompts prompts;  // every question answered, no dialog shown
  omr::reader::ui::MainForm window(nullptr, &prompts);
  window.show();
  window.cmdConvert_Click();
  QApplication::processEvents();
  bool saved = window.grab().save(folder + "/main-window.png");
  window.settingsPanel()->refresh();
  window.settingsPanel()->show();
  QApplication::processEvents();
  saved = window.settingsPanel()->grab().save(folder + "/settings-panel.png") && saved;
  QApplication::processEvents();
  saved = window.resultPanel()->grab().save(folder + "/result-panel.png") && saved;
  window.tables().saved = true;
  return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("Omrex");
  omr::reader::ui::installQtTranslations(app);
  const QStringList args = QApplication::arguments();
  const qsizetype shots = args.indexOf("--screenshots");
  if (shots >= 0 && shots + 1 < args.size()) return saveScreenshots(args[shots + 1]);
  omr::reader::ui::MainForm window;
  window.show();
  return QApplication::exec();
}
