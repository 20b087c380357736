#pragma once
// The result panel: the result table with its judgement colours, the threshold boxes and
// sliders, and the buttons that recolour and re-read. It shows the model and calls the logic;
// it holds no state of its own beyond the widgets.

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "omr/reader/BatchRun.h"
#include "omr/reader/GridKeys.h"
#include "omr/reader/ImageTools.h"
#include "omr/reader/InPlaceEditor.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/Settings.h"
#include "omr/reader/UserPrompts.h"

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTableWidget;

namespace omr::reader::ui {

class frmDigital;
class frmImage;
class frmRename;

class frmDetail : public QWidget {
  Q_OBJECT

 public:
  frmDetail(ResultTables& tables, Settings& settings, UserPrompts& prompts, RunWideState& run,
            QWidget* parent = nullptr);

  // What the panel's "各種設定" button opens.
  void setSettingsOpener(std::function<void()> open) { m_openSettings = std::move(open); }
  // The outside image tools, for the return images made with the score file.
  void setImageTools(ImageTools* tools) { m_tools = tools; }

  // Shows the model: cells, colours, widths, the threshold boxes.
  void refresh();
  QTableWidget* grid() const { return m_grid; }
  QLabel* statusLabel() const { return lblStatus; }
  frmDigital* digitalPanel() const { return m_digital; }
  // The image viewer and the renaming window, made on first use (nullptr before).
  frmImage* imageViewer() const { return m_viewer; }
  frmRename* renameWindow() const { return m_rename; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildThresholdBar(QHBoxLayout* bar);
  void buildMenuBar(QHBoxLayout* bar);
  void takeFirstSheet(bool answerKey);
  void saveResultFiles();
  void showScannedImage(CellPosition cell);
  void showDigitalScore(CellPosition cell);
  void rebuildDigitalPanel();
  void hideImageViewer();
  void showRenameWindow();
  void openEditor(CellPosition cell, const GridAction& action);
  void commitEditor();
  bool editorEvent(QEvent* event);
  static bool isEnterKey(const QEvent* event);
  void focusTable();
  void describeCell(CellPosition cell);
  CellPosition currentModelCell() const;
  void perform(const GridAction& action, CellPosition cell);
  static std::optional<GridKeyEvent> gridKeyOf(const QKeyEvent& key);
  void thresholdsToSettings();
  void update();
  void reRead();
  void reset();
  void showSliders();

  ResultTables& m_tables;
  Settings& m_settings;
  UserPrompts& m_prompts;
  RunWideState& m_run;
  std::function<void()> m_openSettings;
  ImageTools* m_tools = nullptr;
  QTableWidget* m_grid = nullptr;
  QLineEdit* txtNoMarkValue = nullptr;
  QLineEdit* txtMarkValue = nullptr;
  QLineEdit* txtMultiValue = nullptr;
  QLineEdit* txtMultiRange = nullptr;
  QLabel* lblMultiValue = nullptr;
  QLabel* lblPlusMinus = nullptr;
  QSlider* sldNoMarkValue = nullptr;
  QSlider* sldMarkValue = nullptr;
  QPushButton* cmdUpdate = nullptr;
  QPushButton* cmdFix = nullptr;
  QPushButton* cmdReset = nullptr;
  QLabel* lblStatus = nullptr;
  QLineEdit* txtEdit = nullptr;     // the in-place editor laid over the cursor's cell
  InPlaceEditor m_editor;
  frmDigital* m_digital = nullptr;
  frmImage* m_viewer = nullptr;
  frmRename* m_rename = nullptr;
  std::vector<std::string> m_returnImages;  // of the last save, for the renaming window
  bool m_suppressSliders = false;   // the program itself is moving a slider
};

}  // namespace omr::reader::ui
