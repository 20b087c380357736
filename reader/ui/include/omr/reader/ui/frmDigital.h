#pragma once
// The digital scoring panel: for the image area chosen in the combo box, every sheet's cut-out
// beside its score. Scores typed here go straight into the result table's "デn" columns. The
// logic is DigitalGrid and DigitalEditing; this window draws it and forwards the keys and clicks.
// Closing only hides the panel; it lives as long as the result panel.

#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "omr/reader/BatchRun.h"
#include "omr/reader/DigitalEditing.h"
#include "omr/reader/DigitalGrid.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/UserPrompts.h"
#include "omr/reader/ui/CutOutPictures.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace omr::reader::ui {

class DigitalTableModel;

class frmDigital : public QWidget {
  Q_OBJECT

 public:
  // `parent` (the result panel) lends its icon; the panel is a window of its own.
  frmDigital(ResultTables& tables, const RunWideState& run, UserPrompts& prompts,
             QWidget* parent = nullptr);
  ~frmDigital() override;

  // After a run that made cut-outs: remembers the folder, hides the panel, empties the grid and
  // moves the panel to the left edge of the screen.
  void initGrid(const std::string& cutOutFolder);
  // Fills the grid for area `area` (from 0) from the cut-outs and the result table.
  void ShowGrid(int area);
  // The result table's cell (tableRow, "デn") was clicked or keyed: shows area n - 1 with that
  // sheet at the top, its name in red, and shows the panel.
  void ScrollGrid(int tableRow, int digitalColumn);
  // The result panel's "ﾃﾞｼﾞﾀﾙ採点" button: shows the area chosen last, or, when the run made no
  // cut-outs, hides the panel and warns with kNoCutOutsWarning. True when shown.
  bool showPanel();

  // Opens a scan with the desktop's program (a click on a file name).
  void setScanOpener(std::function<void(const std::string&)> open) { m_openScan = std::move(open); }
  // Called after scores were written into the result table, so that it is redrawn.
  void setScoresWritten(std::function<void()> written) { m_scoresWritten = std::move(written); }

  QTableView* grid() const { return m_grid; }
  QComboBox* areaList() const { return ComboDigital; }
  QLineEdit* editor() const { return txtEdit; }
  const DigitalGrid& model() const { return m_model; }
  const CutOutPictures& pictures() const { return m_pictures; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void syncAreaList();
  void showFilledGrid();
  void sizeToPictures();
  void EditCell(int row, int col);
  void perform(const GridAction& action, int row, int col);
  bool gridKeyPressed(const QKeyEvent& key);
  bool editorEvent(QEvent* event);
  bool gridMouseReleased(const QMouseEvent& mouse);
  void commitEditor();
  void scoresWritten();
  void scrollByWheel(int delta);
  void placeAtScreenEdge();

  ResultTables& m_tables;
  const RunWideState& m_run;
  UserPrompts& m_prompts;
  DigitalGrid m_model;
  DigitalEditor m_editor;
  CutOutPictures m_pictures;
  DigitalTableModel* m_tableModel = nullptr;
  std::function<void(const std::string&)> m_openScan;
  std::function<void()> m_scoresWritten;

  QLabel* Label1 = nullptr;
  QComboBox* ComboDigital = nullptr;
  QTableView* m_grid = nullptr;
  QLineEdit* txtEdit = nullptr;
};

}  // namespace omr::reader::ui
