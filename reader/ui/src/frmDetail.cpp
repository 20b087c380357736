/*
 * Runs the result panel, a separate window with a row of action buttons, a threshold bar, the
 * result table, a help line and a status line. The table mirrors `m_tables.grid` without its
 * header row and name column: those become the table's headings. Table cell (r,c) is sheet cell
 * (r+1,c+1), and `CellPosition` always holds the sheet form. Keys and clicks reach `eventFilter`
 * and become a `GridAction` that `perform` carries out. Edits go through the floating `txtEdit`,
 * whose state `m_editor` keeps. Most actions change the tables and call `refresh`, which rebuilds
 * the whole table. Closing only hides the panel and stores its top and height in the settings as
 * twips.
 */
#include "omr/reader/ui/frmDetail.h"

#include <QApplication>
#include <QComboBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QShowEvent>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

#include "omr/reader/CellEdits.h"
#include "omr/reader/InputRowsImport.h"
#include "omr/reader/ResultSaving.h"
#include "omr/reader/ReturnImages.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/CellInputBox.h"
#include "omr/reader/CellStatus.h"
#include "omr/reader/GridClicks.h"
#include "omr/reader/InPlaceEditor.h"
#include "omr/reader/RedCells.h"
#include "omr/reader/ColorScore.h"
#include "omr/reader/Colouring.h"
#include "omr/reader/FirstSheet.h"
#include "omr/reader/ResultColumns.h"
#include "omr/reader/Thresholds.h"
#include "omr/reader/ui/QtPrompts.h"
#include "omr/reader/ui/ScreenFit.h"
#include "omr/reader/ui/ShellOpen.h"
#include "omr/reader/ui/WorkFolder.h"
#include "omr/reader/ui/frmDigital.h"
#include "omr/reader/ui/frmImage.h"
#include "omr/reader/ui/frmRename.h"

namespace omr::reader::ui {
namespace {

// Where the panel opens before a place of its own was stored.
constexpr int kDefaultTopPixels = 300;
// Height used when none was stored.
constexpr int kDefaultHeightPixels = 400;
constexpr std::string_view kNotSavedQuestion = "読取値が保存されていません。本当に閉じてもよろしいですか？";

QColor qtColor(QbColor color) { return QColor::fromRgb(qbColorRgb(color)); }

// The background shows which highlight colour the box's threshold controls.
QLineEdit* thresholdBox(const QString& tip, std::optional<QbColor> background, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setToolTip(tip);
  box->setFixedWidth(48);
  if (background) box->setStyleSheet("background-color: " + qtColor(*background).name());
  return box;
}

QSlider* densitySlider(QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  // Both sliders share one range; `applySliderPosition` and `sliderPositionForText` convert
  // between positions and threshold texts.
  slider->setRange(kDensitySliderMin, kDensitySliderMax);
  slider->setFixedWidth(120);
  return slider;
}

}  // namespace

// `Qt::Window` makes the panel its own top-level window while the main window still owns it.
frmDetail::frmDetail(ResultTables& tables, Settings& settings, UserPrompts& prompts, RunWideState& run,
                     QWidget* parent)
    : QWidget(parent, Qt::Window), m_tables(tables), m_settings(settings), m_prompts(prompts), m_run(run) {
  setWindowTitle(toQt(kResultPanelCaption));
  auto* layout = new QVBoxLayout(this);
  auto* frmMenu = new QHBoxLayout;
  buildMenuBar(frmMenu);
  layout->addLayout(frmMenu);
  auto* bar = new QHBoxLayout;
  buildThresholdBar(bar);
  layout->addLayout(bar);
  m_grid = new QTableWidget(this);
  // A minimum of 0 lets the widths taken from the grid go below Qt's usual minimum, down to 0.
  m_grid->horizontalHeader()->setMinimumSectionSize(0);
  layout->addWidget(m_grid, 1);
  auto* lblHelp = new QLabel(
      "左ｸﾘｯｸ(SPC)=ｽｷｬﾝ画像表示;  右ｸﾘｯｸ(Enter,数字)=値入力または修正;  Shift+左ｸﾘｯｸ(DEL,BS)=ｸﾘｱ;   "
      "ｾﾙ移動=←↑→↓;   次の赤ｾﾙ=Shift+←→",
      this);
  layout->addWidget(lblHelp);
  lblStatus = new QLabel(this);
  layout->addWidget(lblStatus);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);  // the bindings open txtEdit
  // A child of the viewport, so `visualItemRect` gives its geometry in its own parent's
  // coordinates.
  txtEdit = new QLineEdit(m_grid->viewport());
  txtEdit->hide();
  // One filter serves four sources: the editor, the table (keys), its viewport (cell mouse events)
  // and the row headings' viewport (name mouse events).
  txtEdit->installEventFilter(this);
  m_grid->installEventFilter(this);
  m_grid->viewport()->installEventFilter(this);
  m_grid->verticalHeader()->viewport()->installEventFilter(this);
  // The status line describes the cell under the mouse or the cursor.
  m_grid->setMouseTracking(true);
  m_grid->verticalHeader()->viewport()->setMouseTracking(true);
  // Qt's indexes are 0-based, and the +1 turns them into sheet cells.
  connect(m_grid, &QTableWidget::cellEntered, this, [this](int row, int column) { describeCell({row + 1, column + 1}); });
  connect(m_grid, &QTableWidget::currentCellChanged, this,
          [this](int row, int column, int, int) { describeCell({row + 1, column + 1}); });
  m_digital = new frmDigital(m_tables, m_run, m_prompts, this);
  m_digital->setScanOpener([this](const std::string& scan) { openWithApplication(scan, m_prompts); });
  // Scores written by the digital panel show up in this table at once.
  m_digital->setScoresWritten([this] { refresh(); });
  resize(900, 500);
}

void frmDetail::buildThresholdBar(QHBoxLayout* bar) {
  txtNoMarkValue = thresholdBox("ﾏｰｸ無し濃度しきい値：マーク無しと判定する濃度しきい値（ﾃﾞﾌｫﾙﾄ=2.0）", QbColor::LightRed, this);
  txtMarkValue = thresholdBox("薄いマーク濃度しきい値：薄いマークと判定する濃度しきい値（ﾃﾞﾌｫﾙﾄ=3.0）", QbColor::LightCyan, this);
  txtMultiValue = thresholdBox("複数選択時、ﾏｰｸ有りと判定する最小ﾄﾞｯﾄ数（ﾃﾞﾌｫﾙﾄ=150）", std::nullopt, this);
  txtMultiRange = thresholdBox("しきい値ﾄﾞｯﾄ数に近い要注意ﾏｰｸを色分け （ﾃﾞﾌｫﾙﾄ=±50ﾄﾞｯﾄ以内を色分け）", QbColor::LightGreen, this);
  sldNoMarkValue = densitySlider(this);
  sldMarkValue = densitySlider(this);
  lblMultiValue = new QLabel("ﾄﾞｯﾄ数しきい値", this);
  lblPlusMinus = new QLabel("±", this);
  cmdUpdate = new QPushButton("濃度色分け", this);
  cmdFix = new QPushButton("再読取", this);
  cmdReset = new QPushButton("リセット", this);
  for (QWidget* w : std::initializer_list<QWidget*>{txtNoMarkValue, sldNoMarkValue, txtMarkValue, sldMarkValue,
                                                    lblMultiValue, txtMultiValue, lblPlusMinus, txtMultiRange,
                                                    cmdUpdate, cmdFix, cmdReset}) {
    bar->addWidget(w);
  }
  bar->addStretch(1);
  for (QLineEdit* box : {txtNoMarkValue, txtMarkValue, txtMultiValue, txtMultiRange}) {
    // Enter in any threshold box recolours the table, as the button does.
    connect(box, &QLineEdit::returnPressed, this, &frmDetail::update);
  }
  // Setting a slider position from code also fires `valueChanged`. `m_suppressSliders` keeps those
  // moves from writing settings and recolouring.
  const auto sliderMoved = [this](std::string_view setting, QLineEdit* box) {
    return [this, setting, box](int position) {
      if (m_suppressSliders) return;
      applySliderPosition(m_settings, setting, position);
      // The box shows the setting's text as the slider position produced it.
      box->setText(toQt(m_settings.text(setting)));
      update();
    };
  };
  connect(sldNoMarkValue, &QSlider::valueChanged, this, sliderMoved(kNoMarkValueSetting, txtNoMarkValue));
  connect(sldMarkValue, &QSlider::valueChanged, this, sliderMoved(kMarkValueSetting, txtMarkValue));
  connect(cmdUpdate, &QPushButton::clicked, this, &frmDetail::update);
  connect(cmdFix, &QPushButton::clicked, this, &frmDetail::reRead);
  connect(cmdReset, &QPushButton::clicked, this, &frmDetail::reset);
  // Connected after each button's own action, so it runs after it, and after any dialog it opened.
  for (QPushButton* b : {cmdUpdate, cmdFix, cmdReset}) connect(b, &QPushButton::clicked, this, &frmDetail::focusTable);
  cmdUpdate->setObjectName("cmdUpdate");
  cmdFix->setObjectName("cmdFix");
  cmdReset->setObjectName("cmdReset");
}

void frmDetail::buildMenuBar(QHBoxLayout* bar) {
  // The action is connected before `focusTable`, so Qt runs it first and the keyboard then returns
  // to the table.
  const auto button = [&](const char* name, const char* caption, auto action) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, action);
    connect(b, &QPushButton::clicked, this, &frmDetail::focusTable);
    bar->addWidget(b);
  };
  button("cmdColorScore", "正誤色分け", [this] {
    cmdColorScore(m_tables, m_prompts);
    // The score colours changed the tables, so the table is rebuilt.
    refresh();
  });
  button("cmdSave", "結果保存", [this] { saveResultFiles(); });
  button("btnCount", "回答別集計", [this] { countAnswers(m_tables, m_settings, m_prompts); });
  button("btnExport", "ｴｸｽﾎﾟｰﾄ", [this] { exportSettings(m_tables, m_settings, m_prompts); });
  button("btnImport", "ｲﾝﾎﾟｰﾄ", [this] {
    importInputRows(m_tables, m_settings, m_prompts);
    refresh();
  });
  button("cmdAnswer", "正答画像読込", [this] { takeFirstSheet(true); });
  button("cmdScore", "配点画像読込", [this] { takeFirstSheet(false); });
  button("btnSettings", "各種設定", [this] {
    if (m_openSettings) m_openSettings();
  });
  button("btnDigital", "ﾃﾞｼﾞﾀﾙ採点", [this] { m_digital->showPanel(); });
  button("btnFilenameConv", "ﾌｧｲﾙ名変換", [this] { showRenameWindow(); });
  bar->addStretch(1);
  // Closing goes through `closeEvent`, which may refuse it.
  button("cmdClose", "閉じる", [this] { close(); });
}

void frmDetail::saveResultFiles() {
  // The table is rebuilt whatever the outcome. Return images are made only after a successful
  // save, with image tools set and the feedback option checked.
  const auto saved = saveResults(m_tables, m_settings, m_prompts);
  refresh();
  if (!saved || !m_tools || !m_settings.isChecked(setting::kChkFeedbackValid)) return;
  ReturnImagesContext context{m_prompts, m_settings, m_tables, *m_tools,
                              ReturnImageRun{m_run.inputFiles, m_run.outputStems, m_run.twoSided, m_run.frontFieldCount,
                                             m_run.frontImageAreaCount, m_run.scanDpi},
                              m_settings.text(setting::kIniFile)};
  ReturnImagesMade made = makeReturnImages(context, saved->target.folder, saved->target.baseName, saved->sheets);
  // The images are kept here so that a rename window opened later still gets them.
  m_returnImages = std::move(made.images);
  if (m_rename) m_rename->setReturnImages(m_returnImages);
  if (made.openRenaming) showRenameWindow();
}

void frmDetail::showRenameWindow() {
  // The rename window needs the image tools; without them nothing opens.
  if (!m_tools) return;
  if (!m_rename) {
    // Created once, on first use, and reused afterwards.
    m_rename = new frmRename(m_tables, m_settings, m_prompts, m_run, *m_tools, workFolder(), this);
    m_rename->setReturnImages(m_returnImages);
  }
  m_rename->show();
  keepOnScreen(*m_rename);
  m_rename->raise();
  m_rename->activateWindow();
}

void frmDetail::showScannedImage(CellPosition cell) {
  // The viewer is created on first use and reused.
  if (!m_viewer) m_viewer = new frmImage(this);
  const ViewerRun run{m_run.inputFiles, m_run.twoSided, m_run.frontFieldCount, m_run.zeroOffsetX, m_run.zeroOffsetY};
  m_viewer->showImage(m_tables, run, cell.row, cell.col, m_settings.isChecked(setting::kChkRotate), m_prompts);
  m_grid->setFocus();  // the viewer only shows: the keyboard stays on the table
}

// A sheet row left the table: the digital scoring panel shows the rows as they are now, hidden.
void frmDetail::rebuildDigitalPanel() {
  // The grid is rebuilt for the selected area, or for the first one when none is selected (index
  // -1). With no areas nothing is rebuilt, but the panel is still hidden.
  if (m_digital->areaList()->count() > 0) m_digital->ShowGrid(std::max(m_digital->areaList()->currentIndex(), 0));
  m_digital->hide();
}

// A "デn" cell: the digital scoring panel at that sheet and image area n.
void frmDetail::showDigitalScore(CellPosition cell) {
  // The column's heading picks the image area; a heading that is not a digital column does
  // nothing.
  const std::string& head = m_tables.grid.text(kHeaderRow, cell.col);
  const std::optional<int> area = digitalColumnNumber(head);
  if (area) m_digital->ScrollGrid(cell.row, *area);
}

void frmDetail::hideImageViewer() {
  if (m_viewer) m_viewer->hide();
}

void frmDetail::takeFirstSheet(bool answerKey) {
  const FirstSheetRole role = answerKey ? FirstSheetRole::AnswerKey : FirstSheetRole::Points;
  // On success the input count is recomputed from the file list passed to the call, and the table
  // is rebuilt.
  if (takeFirstSheetAs(role, m_tables, m_prompts, m_run.inputFiles, m_run.twoSided, [this] { rebuildDigitalPanel(); })) {
    m_run.inputFileCount = static_cast<int>(m_run.inputFiles.size());
    refresh();
  }
}

void frmDetail::refresh() {
  const TextGrid& grid = m_tables.grid;
  const int cursorRow = m_grid->currentRow();  // the table is rebuilt; the cursor stays where it was
  const int cursorColumn = m_grid->currentColumn();
  // `clear` drops items and headings. Counts are one less than the grid's, because row 0 and
  // column 0 become headings; an empty grid gives 0, not -1.
  m_grid->clear();
  m_grid->setRowCount(std::max(0, grid.rows() - 1));
  m_grid->setColumnCount(std::max(0, grid.cols() - 1));
  QStringList columnHeads;
  // A grid with 4 columns gives 3 table columns, headed by grid columns 1 to 3.
  for (int col = 1; col < grid.cols(); ++col) columnHeads << toQt(grid.text(kHeaderRow, col));
  m_grid->setHorizontalHeaderLabels(columnHeads);
  QStringList rowHeads;
  // Row headings come from the grid's column 0, the names.
  for (int row = 1; row < grid.rows(); ++row) rowHeads << toQt(grid.text(row, 0));
  m_grid->setVerticalHeaderLabels(rowHeads);
  for (int row = 1; row < grid.rows(); ++row) {
    for (int col = 1; col < grid.cols(); ++col) {
      auto* item = new QTableWidgetItem(toQt(grid.text(row, col)));
      // Cells with no colour in the grid keep the default background.
      if (const auto color = grid.color(row, col)) item->setBackground(qtColor(*color));
      m_grid->setItem(row - 1, col - 1, item);
    }
  }
  // Grid widths are in twips.
  for (int col = 1; col < grid.cols(); ++col) m_grid->setColumnWidth(col - 1, grid.colWidth(col) / kTwipsPerPixel);
  // With no current cell before the rebuild (-1), no cursor is set.
  if (cursorRow >= 0 && cursorColumn >= 0) m_grid->setCurrentCell(cursorRow, cursorColumn);

  for (const auto& [box, setting] : {std::pair{txtNoMarkValue, kNoMarkValueSetting}, std::pair{txtMarkValue, kMarkValueSetting},
                                     std::pair{txtMultiValue, kMultiValueSetting}, std::pair{txtMultiRange, kMultiRangeSetting}}) {
    // The boxes show the settings' threshold texts, so edits not yet applied are replaced.
    box->setText(toQt(thresholdText(m_settings, setting)));
  }
  showSliders();
  for (QWidget* w : std::initializer_list<QWidget*>{txtMultiValue, txtMultiRange, lblMultiValue, lblPlusMinus}) {
    // The dot-count controls appear only when the table has a multi-answer column.
    w->setVisible(m_tables.hasMultiAnswerColumn);
  }
}

void frmDetail::showSliders() {
  // A text with no slider position leaves that slider where it was.
  m_suppressSliders = true;
  if (const auto position = sliderPositionForText(fromQt(txtNoMarkValue->text()))) sldNoMarkValue->setValue(*position);
  if (const auto position = sliderPositionForText(fromQt(txtMarkValue->text()))) sldMarkValue->setValue(*position);
  m_suppressSliders = false;
}

// Moves the cursor to the cell, then lays `txtEdit` over it. A cell with no item opens nothing.
// The table scrolls before the rectangle is taken, so the rectangle is on screen. With
// `selectAll`, typing replaces the old text.
void frmDetail::openEditor(CellPosition cell, const GridAction& action) {
  m_grid->setCurrentCell(cell.row - 1, cell.col - 1);
  const QTableWidgetItem* item = m_grid->item(cell.row - 1, cell.col - 1);
  if (!item) return;
  m_editor.open(cell, action.openedByEnter);
  m_grid->scrollToItem(item);
  txtEdit->setGeometry(m_grid->visualItemRect(item));
  txtEdit->setText(toQt(action.text));
  if (action.selectAll) txtEdit->selectAll();
  txtEdit->show();
  txtEdit->setFocus();
}

void frmDetail::commitEditor() {
  // Without a next cell the editor stays open and the table is not rebuilt, as for the Enter that
  // opened the editor.
  const auto next = m_editor.enterPressed(m_tables, fromQt(txtEdit->text()));
  if (!next) return;
  txtEdit->hide();
  refresh();
  // The next cell is a sheet cell, so 1 is taken off for the table.
  m_grid->setCurrentCell(next->row - 1, next->col - 1);
}

bool frmDetail::isEnterKey(const QEvent* event) {
  // Only called for key press and release events, where the cast holds.
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// txtEdit's keys: Enter commits (never the Enter that opened it: presses count once that key has
// come up), Escape closes without change. Focus moving to another widget of the panel (a click
// on another cell) commits a changed text and closes an unchanged one, so that merely looking
// does not turn a doubtful cell into a correction; a window switch leaves the editor open.
bool frmDetail::editorEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_editor.escapePressed();
        txtEdit->hide();
        m_grid->setFocus();
        return true;
      }
      if (!isEnterKey(event)) return false;
      commitEditor();
      // A committed editor hides, and the keyboard goes back to the table; one still open keeps
      // it.
      if (!txtEdit->isVisible()) m_grid->setFocus();
      return true;
    case QEvent::KeyRelease:
      if (!isEnterKey(event)) return false;
      // Auto-repeated releases are skipped, so holding Enter does not count as letting it go.
      if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) m_editor.enterReleased();
      return true;
    case QEvent::FocusOut: {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (!m_editor.isOpen() || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
      const CellPosition cell = m_editor.cell();
      // An unchanged text closes the editor the way Escape does.
      if (fromQt(txtEdit->text()) == m_tables.grid.text(cell.row, cell.col)) {
        m_editor.escapePressed();
        txtEdit->hide();
        return false;
      }
      // The release is recorded first, so the commit is not refused as the opening Enter.
      // Returning false lets the line edit still see its focus loss.
      m_editor.enterReleased();
      commitEditor();
      return false;
    }
    default:
      return false;
  }
}

void frmDetail::describeCell(CellPosition cell) {
  // With no text for the cell, the line keeps what it showed.
  const auto text = cellStatusText(m_tables, m_settings, cell.row, cell.col, m_run.inputFiles, m_run.twoSided);
  if (text) lblStatus->setText(toQt(*text));
}

// After a button's work (and the dialogs it asked) the keyboard is back on the table.
void frmDetail::focusTable() {
  // A hidden panel does not take the focus.
  if (isVisible()) m_grid->setFocus();
}

// Table indexes are 0-based; with no current cell (-1) the result is 0.
CellPosition frmDetail::currentModelCell() const { return {m_grid->currentRow() + 1, m_grid->currentColumn() + 1}; }

// Every key and click ends here. Actions that change the tables rebuild the table only when they
// report a change.
void frmDetail::perform(const GridAction& action, CellPosition cell) {
  switch (action.kind) {
    case GridActionKind::OpenEditor:
      openEditor(cell, action);
      return;
    case GridActionKind::AskClear:
      if (confirmAndClearCell(m_tables, m_prompts, cell)) refresh();
      return;
    case GridActionKind::OpenInputBox:
      if (enterCellsByInputBox(m_tables, m_prompts, cell)) refresh();
      return;
    case GridActionKind::NextRedCell:
    case GridActionKind::PreviousRedCell: {
      // Moves the cursor to the red cell, then performs that cell's show action. With no red cell
      // in that direction nothing happens.
      const auto red = action.kind == GridActionKind::NextRedCell ? nextRedCell(m_tables.grid, cell)
                                                                  : previousRedCell(m_tables.grid, cell);
      if (!red) return;
      m_grid->setCurrentCell(red->row - 1, red->col - 1);
      perform(cellShowAction(m_tables.grid, *red), *red);
      return;
    }
    case GridActionKind::ShowStatus:
      lblStatus->setText(toQt(action.text));
      return;
    case GridActionKind::OpenScannedFiles:
      // Each scanned file that `scannedFilesOfRow` gives for the row is opened in the desktop's
      // application.
      for (const std::string& file : scannedFilesOfRow(m_run.inputFiles, m_run.twoSided, cell.row)) {
        openWithApplication(file, m_prompts);
      }
      return;
    case GridActionKind::ShowScannedImage:
      showScannedImage(cell);
      return;
    case GridActionKind::ShowDigitalScore:
      showDigitalScore(cell);
      return;
    case GridActionKind::HideImageViewer:
      hideImageViewer();
      return;
    default:
      return;
  }
}

bool frmDetail::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtEdit) return editorEvent(event);
  // The Enter that opened the editor may come up before the editor has the focus.
  if (event->type() == QEvent::KeyRelease && watched == m_grid && isEnterKey(event)) m_editor.enterReleased();
  if (event->type() == QEvent::KeyPress && watched == m_grid) {  // the editor gets its own keys
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys with no mapping, or mapped to no action, fall through to the table's own handling, such
    // as Up and Down moving the cursor.
    if (const auto gridKey = gridKeyOf(*key)) {
      const GridAction action = actionForKey(m_tables.grid, currentModelCell(), *gridKey);
      if (action.kind != GridActionKind::None) {
        perform(action, currentModelCell());
        return true;
      }
    }
  }
  // The row headings are the table's name column: hovering describes the sheet, a click acts on it.
  const bool onCells = watched == m_grid->viewport();
  const bool onNames = watched == m_grid->verticalHeader()->viewport();
  // A click acts on release. Positions outside any row, or on a cell outside any column, are left
  // alone.
  if ((event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseMove) && (onCells || onNames)) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    // A heading has no column, and its -1 becomes sheet column 0, the name column: the heading of
    // table row 2 is sheet cell {3,0}.
    const int row = onCells ? m_grid->rowAt(at.y()) : m_grid->verticalHeader()->logicalIndexAt(at);
    const int column = onCells ? m_grid->columnAt(at.x()) : -1;
    if (row < 0 || (onCells && column < 0)) return false;
    const CellPosition cell{row + 1, column + 1};
    if (event->type() == QEvent::MouseMove) {
      if (onNames) describeCell(cell);  // the cells report themselves through cellEntered
      return false;
    }
    const MouseButton button = mouse->button() == Qt::LeftButton    ? MouseButton::Left
                               : mouse->button() == Qt::RightButton ? MouseButton::Right
                                                                    : MouseButton::Other;
    // Not consumed: the event still reaches the table, so its own click handling also happens.
    perform(actionForClick(m_tables, cell, button, mouse->modifiers() & Qt::ShiftModifier), cell);
  }
  return QWidget::eventFilter(watched, event);
}

// Space, Delete, Backspace, Escape, Enter, Left and Right map directly, with Shift recorded. Any
// other key counts only if it types one character no higher than 0x7E: typing 5 gives
// `keyTypedOnJapaneseLayout('5')`. Longer texts, non-ASCII text and keys that type nothing give no
// key.
std::optional<GridKeyEvent> frmDetail::gridKeyOf(const QKeyEvent& key) {
  const bool shift = key.modifiers() & Qt::ShiftModifier;
  switch (key.key()) {
    case Qt::Key_Space: return GridKeyEvent{GridKey::Space, shift};
    case Qt::Key_Delete: return GridKeyEvent{GridKey::Delete, shift};
    case Qt::Key_Backspace: return GridKeyEvent{GridKey::Backspace, shift};
    case Qt::Key_Escape: return GridKeyEvent{GridKey::Escape, shift};
    case Qt::Key_Return:
    case Qt::Key_Enter: return GridKeyEvent{GridKey::Enter, shift};
    case Qt::Key_Left: return GridKeyEvent{GridKey::Left, shift};
    case Qt::Key_Right: return GridKeyEvent{GridKey::Right, shift};
    default: break;
  }
  const QString text = key.text();
  if (text.size() != 1 || text[0].unicode() > 0x7E) return std::nullopt;
  return keyTypedOnJapaneseLayout(static_cast<char>(text[0].unicode()));
}

void frmDetail::thresholdsToSettings() {
  // The box texts are stored as typed.
  m_settings.setText(kNoMarkValueSetting, fromQt(txtNoMarkValue->text()));
  m_settings.setText(kMarkValueSetting, fromQt(txtMarkValue->text()));
  m_settings.setText(kMultiValueSetting, fromQt(txtMultiValue->text()));
  m_settings.setText(kMultiRangeSetting, fromQt(txtMultiRange->text()));
}

void frmDetail::update() {
  thresholdsToSettings();
  // The table is hidden while colours are worked out and the table is rebuilt, and is shown again
  // afterwards.
  m_grid->setVisible(false);
  updateColors(m_tables, m_settings, m_prompts);
  refresh();
  m_grid->setVisible(true);
}

void frmDetail::reRead() {
  // Stored first, so the reading uses the thresholds in the boxes. The namespace-qualified call
  // reaches the free function, not this member.
  thresholdsToSettings();
  if (omr::reader::reRead(m_tables, m_settings, m_prompts)) refresh();
}

void frmDetail::reset() {
  // The table is rebuilt only when the reset reports a change.
  if (resetThresholds(m_settings, m_prompts)) refresh();
}

void frmDetail::showEvent(QShowEvent* event) {
  // The panel's place and height of the last session (twips), when stored; else below the
  // image viewer's corner, so that the viewer leaves the table's rows in sight.
  const auto pixels = [this](std::string_view name, int fallback) {
    // An empty or non-numeric setting reads as 0 and takes the fallback. Only the top and height
    // are restored; the left edge stays where it is.
    const int twips = std::atoi(m_settings.text(name).c_str());
    return twips > 0 ? twips / kTwipsPerPixel : fallback;
  };
  move(x(), pixels(setting::kFormTop, kDefaultTopPixels));
  resize(width(), pixels(setting::kFormHeight, kDefaultHeightPixels));
  // Checked after restoring, because a stored place may be off the current screen.
  keepOnScreen(*this);
  m_grid->setFocus();
  QWidget::showEvent(event);
}

void frmDetail::closeEvent(QCloseEvent* event) {
  if (!m_tables.saved && m_prompts.showMessage(kNotSavedQuestion, "", MessageIcon::Warning, MessageButtons::YesNo) !=
                             MessageAnswer::Yes) {
    event->ignore();
    return;
  }
  // After a Yes, the readings count as saved, so the main window's close does not ask again.
  m_tables.saved = true;
  // Stored in twips, the unit `showEvent` reads back.
  m_settings.setText(setting::kFormTop, std::to_string(y() * kTwipsPerPixel));
  m_settings.setText(setting::kFormHeight, std::to_string(height() * kTwipsPerPixel));
  hideImageViewer();
  hide();
  event->ignore();  // the panel is only hidden, so it keeps its contents
}

}  // namespace omr::reader::ui
