#pragma once
// The reading program's main window: the image list, the layout files, the run buttons and the
// message line. It owns the live settings, the result tables and the engine, and binds them to
// its widgets; the work itself is done by the batch run and the other logic.

#include <functional>
#include <memory>

#include <QMainWindow>

#include "omr/platform/Registry.h"
#include "omr/reader/BatchRun.h"
#include "omr/reader/ImageTools.h"
#include "omr/reader/ReadingEngine.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/Settings.h"
#include "omr/reader/ui/QtPrompts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace omr::reader::ui {

class frmDetail;
class frmSettings;

class MainForm : public QMainWindow {
  Q_OBJECT

 public:
  // `engine` empty: the engine component is created by its ProgID. `prompts` empty: Qt dialogs
  // (tests give a scripted port, so no modal dialog ever waits for a person).
  explicit MainForm(std::unique_ptr<ReadingEngine> engine = nullptr, UserPrompts* prompts = nullptr,
                    QWidget* parent = nullptr);
  ~MainForm() override;

  Settings& settings() { return m_settings; }
  ResultTables& tables() { return m_tables; }
  frmDetail* resultPanel() const { return m_detail; }
  frmSettings* settingsPanel() const { return m_settingsPanel; }

  // The run as the start button runs it, and the menu command that opens a reading file.
  void cmdConvert_Click();
  void mnuCSV_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildWidgets();
  void buildMenu();
  void showSettingsPanel();
  void startUp();
  void shutDown();
  void showSettingsInControls();
  void showRunState();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Runs `work` (a batch run, or the opening of a reading file) with the run buttons and the
  // result panel as a run has them.
  void runWith(const std::function<void(BatchRunContext&)>& work);

  Settings m_settings;
  ResultTables m_tables;
  MainWindowState m_window;
  RunWideState m_run;
  platform::RegistryStore m_registry;
  QtPrompts m_qtPrompts{this};
  UserPrompts& m_prompts;
  std::unique_ptr<ReadingEngine> m_engine;
  std::unique_ptr<ImageTools> m_tools;
  frmDetail* m_detail = nullptr;
  frmSettings* m_settingsPanel = nullptr;

  QPlainTextEdit* txtSource = nullptr;
  QLineEdit* txtIniFile = nullptr;
  QLineEdit* txtIniFile2 = nullptr;
  QPushButton* cmdOpen = nullptr;
  QPushButton* cmdOpenIni = nullptr;
  QPushButton* cmdOpenIni2 = nullptr;
  QPushButton* btnClear = nullptr;
  QPushButton* btnPDF = nullptr;
  QPushButton* btnRotate = nullptr;
  QCheckBox* chkDebug = nullptr;
  QPushButton* cmdConvert = nullptr;
  QPushButton* cmdStop = nullptr;
  QLabel* MsgLabel = nullptr;
  QLabel* lblDPI = nullptr;
  QProgressBar* m_progress = nullptr;
  int m_imagesAnnounced = 0;
};

}  // namespace omr::reader::ui
