// omrex: the reading program.
//
//   omrex                      the main window
//   omrex --screenshots DIR    reads the preselected sample, answering every question No, and
//                              saves PNG pictures of the main window (during and after the run),
//                              the settings panel, the result panel, the screen with a question
//                              open over the result panel, the digital scoring panel, the image
//                              viewer on the first question and the renaming window into DIR (for
//                              checking how the windows look)

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>

#include "omr/reader/ui/MainForm.h"
#include "omr/platform/QtTranslations.h"
#include "omr/reader/ui/frmDetail.h"
#include "omr/reader/ui/frmDigital.h"
#include "omr/reader/ui/frmImage.h"
#include "omr/reader/ui/frmRename.h"
#include "omr/reader/ui/frmSettings.h"

namespace {

// Answers every question and closes every dialog the program opens, so that none waits for a
// user; when a picture is asked for, the screen is pictured first (the windows as the user sees
// them, the dialog over the window that asked).
class DialogAnswerer {
 public:
  // Folder questions are answered with `folder`.
  explicit DialogAnswerer(QString folder) : m_folder(std::move(folder)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
    m_timer.start(50);
  }
  void pictureNextDialog(const QString& file) { m_picture = file; }
  bool pictured() const { return m_pictured; }

 private:
  void answer() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    if (!m_picture.isEmpty()) {
      m_pictured = QGuiApplication::primaryScreen()->grabWindow(0).save(m_picture);
      m_picture.clear();
    }
    if (auto* chooser = qobject_cast<QFileDialog*>(dialog); chooser && chooser->fileMode() == QFileDialog::Directory) {
      QDir().mkpath(m_folder);
      chooser->setDirectory(m_folder);
      qInfo("omrex: chose %s in: %s", qPrintable(m_folder), qPrintable(chooser->windowTitle()));
      static_cast<QDialog*>(chooser)->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
      qInfo("omrex: answered No to: %s", qPrintable(box->text()));
      box->done(QMessageBox::No);
    } else if (auto* other = qobject_cast<QDialog*>(dialog)) {
      qInfo("omrex: cancelled the dialog %s", qPrintable(other->windowTitle()));
      other->reject();
    }
  }

  QString m_folder;
  QTimer m_timer;
  QString m_picture;
  bool m_pictured = false;
};

// ﾃﾞｼﾞﾀﾙ採点 on the sample's cut-outs.
bool saveDigitalPanel(omr::reader::ui::frmDetail& panel, const QString& file) {
  panel.findChild<QPushButton*>("btnDigital")->click();
  omr::reader::ui::frmDigital* digital = panel.digitalPanel();
  QApplication::processEvents();
  const bool saved = digital->isVisible() && digital->grab().save(file);
  digital->hide();
  return saved;
}

// Space on the first sheet's first question, as the user presses it: the image viewer opens there.
bool saveImageViewer(omr::reader::ui::frmDetail& panel, const QString& file) {
  QTableWidget* grid = panel.grid();
  grid->setCurrentCell(3, 0);
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(grid, &space);
  QApplication::processEvents();
  omr::reader::ui::frmImage* viewer = panel.imageViewer();
  const bool saved = viewer && viewer->isVisible() && viewer->grab().save(file);
  if (viewer) viewer->hide();
  return saved;
}

// ﾌｧｲﾙ名変換's window with the example pattern typed in.
bool saveRenameWindow(omr::reader::ui::frmDetail& panel, const QString& file) {
  panel.findChild<QPushButton*>("btnFilenameConv")->click();
  omr::reader::ui::frmRename* rename = panel.renameWindow();
  if (!rename) return false;
  rename->findChild<QLineEdit*>("txtPattern")->setText("1,2,--,0");
  QApplication::processEvents();
  const bool saved = rename->grab().save(file);
  rename->hide();
  return saved;
}

int saveScreenshots(const QString& folder) {
  QDir().mkpath(folder);
  DialogAnswerer answerer(folder + "/cut-outs");
  omr::reader::ui::MainForm window;  // the real dialogs
  window.show();
  bool saved = true;
  // Pictured from the run's own event processing, once the progress bar shows.
  QTimer whileRunning;
  QObject::connect(&whileRunning, &QTimer::timeout, [&] {
    if (!window.findChild<QProgressBar*>()->isVisible()) return;
    whileRunning.stop();
    saved = window.grab().save(folder + "/main-window-running.png") && saved;
  });
  whileRunning.start(0);
  window.cmdConvert_Click();
  whileRunning.stop();
  QApplication::processEvents();
  saved = window.grab().save(folder + "/main-window.png") && saved;
  window.settingsPanel()->refresh();
  window.settingsPanel()->show();
  QApplication::processEvents();
  saved = window.settingsPanel()->grab().save(folder + "/settings-panel.png") && saved;
  window.settingsPanel()->hide();
  QApplication::processEvents();
  saved = window.resultPanel()->grab().save(folder + "/result-panel.png") && saved;
  saved = saveDigitalPanel(*window.resultPanel(), folder + "/digital-panel.png") && saved;
  saved = saveImageViewer(*window.resultPanel(), folder + "/image-viewer.png") && saved;
  saved = saveRenameWindow(*window.resultPanel(), folder + "/rename-window.png") && saved;
  // The result panel with リセット's question open over it.
  window.resultPanel()->activateWindow();
  QApplication::processEvents();
  answerer.pictureNextDialog(folder + "/result-panel-question.png");
  window.resultPanel()->findChild<QPushButton*>("cmdReset")->click();
  window.tables().saved = true;
  return saved && answerer.pictured() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("Omrex");
  omr::platform::installQtTranslations(app);
  const QStringList args = QApplication::arguments();
  const qsizetype shots = args.indexOf("--screenshots");
  if (shots >= 0 && shots + 1 < args.size()) return saveScreenshots(args[shots + 1]);
  omr::reader::ui::MainForm window;
  window.show();
  return QApplication::exec();
}
