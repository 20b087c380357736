/*
 * Shows a panel that lists the rows of one area, picked in the combo box, with a name, a cut-out
 * picture and a score column, and lets the user set scores. m_model holds the rows and the rules.
 * DigitalTableModel shows m_model and the pictures in m_pictures in the QTableView, and
 * CutOutDelegate paints the picture column. eventFilter routes the grid's keys, the viewport's
 * clicks and wheel turns, and the keys of txtEdit, a line edit laid over a cell; m_editor keeps
 * the editing state, and the release of Enter commits. initGrid resets everything for a new run,
 * and ShowGrid, ScrollGrid and showPanel first match the combo box to the run's areas.
 */
#include "omr/reader/ui/frmDigital.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWheelEvent>

#include "omr/reader/GridKeys.h"
#include "omr/reader/ui/DigitalTableModel.h"
#include "omr/reader/ui/QtPrompts.h"
#include "omr/reader/ui/ScreenFit.h"

namespace omr::reader::ui {
namespace {

// The panel's layout rules, in twips as the classic window gave them.
constexpr int kMarginTwips = 500;        // right of the grid, and the grid's extra width
constexpr int kBottomTwips = 900;        // below the grid
constexpr int kScreenGapTwips = 1000;    // between the panel's bottom and the screen's
constexpr int kMinimumHeightTwips = 4000;
// These are pixels, not twips. kGridTop leaves room for the combo box, which spans y 6 to 30.
constexpr int kGridLeft = 8;
constexpr int kGridTop = 36;
// Used when an area has no cut-out to measure, so there is no picture height to copy.
constexpr int kRowHeightWithoutPicture = 24;

// Integer division truncates, so any remainder below kTwipsPerPixel twips is dropped.
int twipsToPixels(int twips) { return twips / kTwipsPerPixel; }

// Enter, Delete and Backspace are told apart by key code; every other key is told apart by the
// single character it types.
DigitalKey digitalKeyOf(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return DigitalKey::Enter;
    case Qt::Key_Delete: return DigitalKey::Delete;
    case Qt::Key_Backspace: return DigitalKey::Backspace;
    default: break;
  }
  // The numeric keypad's digits and signs are not bound.
  if (key.modifiers() & Qt::KeypadModifier) return DigitalKey::Other;
  const QString text = key.text();
  // Empty text, as from a modifier alone, text of more than one character, and anything above '~'
  // all end as Other.
  if (text.size() != 1 || text[0].unicode() > 0x7E) return DigitalKey::Other;
  // Bound by the key, whatever Shift makes of it, as the result table binds them.
  const auto typed = keyTypedOnJapaneseLayout(static_cast<char>(text[0].unicode()));
  if (!typed || typed->key != GridKey::Character) return DigitalKey::Other;
  // Only what the layout lookup reports as a plain character is classed, so a key it does not map
  // is Other.
  if (typed->character >= '0' && typed->character <= '9') return DigitalKey::Digit;
  if (typed->character == '+') return DigitalKey::Plus;
  if (typed->character == '-') return DigitalKey::Minus;
  return DigitalKey::Other;
}

// Only called when digitalKeyOf returned Digit, so the text is one ASCII character; a failed
// lookup gives '\0'.
char digitOf(const QKeyEvent& key) {
  const auto typed = keyTypedOnJapaneseLayout(static_cast<char>(key.text().isEmpty() ? 0 : key.text()[0].unicode()));
  return typed ? typed->character : '\0';
}

// The picture column draws each cut-out from the cell's top-left corner at its own size, as the
// classic grid's cell pictures were drawn, instead of as an icon with margins.
class CutOutDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // A cell whose decoration is not a pixmap, such as text or a row without a cut-out, is painted
  // the default way. The clip keeps a picture larger than its cell from spilling into its
  // neighbours, and save/restore keeps that clip from reaching other cells.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QVariant picture = index.data(Qt::DecorationRole);
    if (!picture.canConvert<QPixmap>()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    painter->save();
    painter->setClipRect(option.rect);
    painter->drawPixmap(option.rect.topLeft(), picture.value<QPixmap>());
    painter->restore();
  }
};

// Casts without checking, so callers must already know the event is a key press or release.
bool isEnterKey(const QEvent* event) {
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// m_model is built from the tables and run state before m_tableModel, which reads both m_model and
// m_pictures.
frmDigital::frmDigital(ResultTables& tables, const RunWideState& run, UserPrompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window), m_tables(tables), m_run(run), m_prompts(prompts), m_model(tables, run) {
  setObjectName("frmDigital");
  setWindowTitle(toQt(kDigitalPanelCaption));
  if (parent) setWindowIcon(parent->window()->windowIcon());
  Label1 = new QLabel("画像番号：", this);
  Label1->move(kGridLeft, 10);
  ComboDigital = new QComboBox(this);
  ComboDigital->setObjectName("ComboDigital");
  ComboDigital->setGeometry(80, 6, 160, 24);
  // activated fires only on a user's choice, so the program's own setCurrentIndex calls never
  // re-enter ShowGrid.
  connect(ComboDigital, &QComboBox::activated, this, [this](int index) { ShowGrid(index); });

  m_tableModel = new DigitalTableModel(m_model, m_pictures, this);
  m_grid = new QTableView(this);
  m_grid->setObjectName("Grid");
  m_grid->setModel(m_tableModel);
  m_grid->setItemDelegateForColumn(kPictureColumn, new CutOutDelegate(m_grid));
  m_grid->move(kGridLeft, kGridTop);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);  // txtEdit edits the scores
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->verticalHeader()->hide();
  // Fixed row heights: the view never measures a row it does not paint.
  m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Per-item scrolling makes the scroll bar's value a row count, which is what scrollByWheel's
  // step of one relies on.
  m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  m_grid->setWordWrap(false);
  for (int col = 0; col < kDigitalColumnCount; ++col) m_grid->setColumnWidth(col, kDigitalColumnPixels[col]);
  // Keys go to the view, but clicks and wheel turns go to its viewport, so both need the filter.
  m_grid->installEventFilter(this);
  m_grid->viewport()->installEventFilter(this);

  // Parented to the viewport, so the viewport coordinates from visualRect place it right over the
  // cell.
  txtEdit = new QLineEdit(m_grid->viewport());
  txtEdit->setObjectName("txtEdit");
  txtEdit->setFrame(true);
  txtEdit->hide();
  txtEdit->installEventFilter(this);

  // Top left of the screen, nearly its whole height.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The minimum wins when the screen is short, so the panel may then reach past the bottom of the
  // screen.
  const int height = std::max(screen.height() - twipsToPixels(kScreenGapTwips), twipsToPixels(kMinimumHeightTwips));
  // Gives the same total that sizeToPictures gets from the live widths: left offset, the three
  // preset column widths, and two margins.
  resize(kGridLeft + kDigitalColumnPixels[0] + kDigitalColumnPixels[1] + kDigitalColumnPixels[2] +
             2 * twipsToPixels(kMarginTwips),
         height);
  move(screen.topLeft());
}

frmDigital::~frmDigital() = default;

// Closing the editor and hiding txtEdit come before the model reset. Resetting the column widths
// undoes the picture width set for the last area. Clearing the combo box lets the next
// syncAreaList refill it.
void frmDigital::initGrid(const std::string& cutOutFolder) {
  hide();
  setWindowTitle(toQt(kDigitalPanelCaption));
  placeAtScreenEdge();
  txtEdit->hide();
  m_editor.close();
  m_model.initGrid(cutOutFolder);
  m_pictures.clear();
  m_tableModel->reload();
  for (int col = 0; col < kDigitalColumnCount; ++col) m_grid->setColumnWidth(col, kDigitalColumnPixels[col]);
  ComboDigital->clear();
}

// Only the x position changes; the panel keeps its height on screen.
void frmDigital::placeAtScreenEdge() {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  move(screen.left(), y());
}

// The combo box lists the areas of the last run; a new run brings new ones.
void frmDigital::syncAreaList() {
  // The list is rebuilt only when the texts differ, so the user's current choice survives a repeat
  // call. A rebuild goes back to the first entry.
  QStringList entries;
  for (const std::string& entry : m_run.digitalComboEntries) entries << toQt(entry);
  QStringList shown;
  for (int i = 0; i < ComboDigital->count(); ++i) shown << ComboDigital->itemText(i);
  if (entries == shown) return;
  const QSignalBlocker quiet(ComboDigital);
  ComboDigital->clear();
  ComboDigital->addItems(entries);
  if (!entries.isEmpty()) ComboDigital->setCurrentIndex(0);
}

// The combo box is synced first, so its indexes match the run's entries when the model switches
// area.
void frmDigital::ShowGrid(int area) {
  syncAreaList();
  m_model.showGrid(area);
  showFilledGrid();
}

void frmDigital::showFilledGrid() {
  txtEdit->hide();
  m_editor.close();
  const int area = m_model.area();
  // An area beyond the combo box's entries leaves its selection as it is.
  if (ComboDigital->currentIndex() != area && area < ComboDigital->count()) {
    const QSignalBlocker quiet(ComboDigital);
    ComboDigital->setCurrentIndex(area);
  }
  // Sized before reload, so the view asks for rows with the new height and picture width already
  // set.
  sizeToPictures();
  m_tableModel->reload();
}

// All cut-outs of an area have one size: the first one's, read from its header alone, sets the
// picture column and every row.
void frmDigital::sizeToPictures() {
  // Rows are 1-based, so a result of 0 or less means no cut-out. Then the size is invalid, the
  // picture column keeps its width and rows are 24 pixels high.
  const int first = m_model.firstRowWithCutOut();
  const QSize size = first > 0 ? CutOutPictures::measure(QString::fromStdString(m_model.row(first).cutOutPath)) : QSize();
  m_pictures.setSize(size);
  if (size.isValid()) m_grid->setColumnWidth(kPictureColumn, size.width());
  m_grid->verticalHeader()->setDefaultSectionSize(size.isValid() ? size.height() : kRowHeightWithoutPicture);
  int columns = 0;
  for (int col = 0; col < kDigitalColumnCount; ++col) columns += m_grid->columnWidth(col);
  // For example, with columns summing to W pixels, the panel becomes 8 + W + 2 margins wide, and
  // the grid gets W + 1 margin inside it.
  const int gridWidth = columns + twipsToPixels(kMarginTwips);
  resize(kGridLeft + gridWidth + twipsToPixels(kMarginTwips), height());
  // A very wide cut-out must not push the panel's scroll bar off the screen.
  if (isVisible()) keepOnScreen(*this);
}

// tableRow is a result-table row. Minus kAggregationRow it becomes a 1-based grid row, so tableRow
// = kAggregationRow + 1 scrolls view row 0 to the top. If the model refuses the jump, the panel
// stays as it is.
void frmDigital::ScrollGrid(int tableRow, int digitalColumn) {
  syncAreaList();
  if (!m_model.scrollGrid(tableRow, digitalColumn)) return;
  showFilledGrid();
  const int row = tableRow - kAggregationRow;
  if (row >= 1 && row <= m_model.rowCount()) {
    m_grid->scrollTo(m_tableModel->index(row - 1, kNameColumn), QAbstractItemView::PositionAtTop);
  }
  show();
  keepOnScreen(*this);
  raise();
}

// Returns false after a warning when the run has no areas. Otherwise it shows the selected area,
// or the first one when the combo box has no selection (index -1 becomes 0).
bool frmDigital::showPanel() {
  syncAreaList();
  if (ComboDigital->count() == 0) {
    hide();
    m_prompts.showMessage(kNoCutOutsWarning, "", MessageIcon::Warning, MessageButtons::Ok);
    return false;
  }
  ShowGrid(std::max(ComboDigital->currentIndex(), 0));
  show();
  keepOnScreen(*this);
  raise();
  activateWindow();
  return true;
}

// Ignoring the event keeps the window and its grid alive; only a hide happens.
void frmDigital::closeEvent(QCloseEvent* event) {
  event->ignore();
  hide();
}

void frmDigital::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A window too small leaves the grid at no size rather than failing.
  m_grid->resize(std::max(width() - twipsToPixels(kMarginTwips), 0),
                 std::max(height() - kGridTop - twipsToPixels(kBottomTwips), 0));
}

// A wheel turn anywhere on the panel scrolls the grid.
void frmDigital::wheelEvent(QWheelEvent* event) {
  scrollByWheel(event->angleDelta().y());
  event->accept();
}

// One row per wheel message, up for a positive delta.
void frmDigital::scrollByWheel(int delta) {
  QScrollBar* bar = m_grid->verticalScrollBar();
  // The size of the delta is ignored, and a zero delta counts as down. setValue clamps to the
  // bar's range, so the ends are safe.
  bar->setValue(bar->value() + (delta > 0 ? -1 : 1));
}

// row is 1-based; a row or column out of range is ignored. Selecting all the text means the first
// key typed replaces the cell's text.
void frmDigital::EditCell(int row, int col) {
  if (col >= kDigitalColumnCount || row < 1 || row > m_model.rowCount()) return;
  const QModelIndex index = m_tableModel->index(row - 1, col);
  m_grid->setCurrentIndex(index);
  txtEdit->setText(toQt(m_model.cellText(row, col)));
  txtEdit->setGeometry(m_grid->visualRect(index));
  txtEdit->show();
  txtEdit->setFocus();
  txtEdit->selectAll();
}

void frmDigital::perform(const GridAction& action, int row, int col) {
  switch (action.kind) {
    case GridActionKind::OpenEditor:
      m_editor.open(row, action.openedByEnter);
      EditCell(row, col);
      // setText replaces the selected copy of the cell with the action's text, such as the digit
      // typed, and puts the cursor at its end.
      if (!action.selectAll) txtEdit->setText(toQt(action.text));
      return;
    case GridActionKind::AskClear:
      // The table is refreshed only when the user confirms and the model clears the cell.
      if (confirmAndClearDigitalCell(m_model, {row, col}, m_prompts)) m_tableModel->scoresChanged();
      return;
    default: return;
  }
}

// Returning false lets the view handle the key itself, as with arrows, when no cell is current or
// the key brings no action.
bool frmDigital::gridKeyPressed(const QKeyEvent& key) {
  const QModelIndex current = m_grid->currentIndex();
  if (!current.isValid()) return false;
  // Model rows are 1-based, while view rows are 0-based.
  const int row = current.row() + 1;
  const DigitalKey digitalKey = digitalKeyOf(key);
  const GridAction action = digitalKeyAction(m_model, {row, current.column()}, digitalKey,
                                             digitalKey == DigitalKey::Digit ? digitOf(key) : '\0');
  if (action.kind == GridActionKind::None) return false;
  perform(action, row, current.column());
  return true;
}

// The editor's keys: Enter never types and commits on its release, Escape drops the text.
bool frmDigital::editorEvent(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      m_editor.close();
      txtEdit->hide();
      m_grid->setFocus();
      return true;
    }
    // Enter's press is swallowed so the line edit never acts on it; all other keys reach the line
    // edit.
    return isEnterKey(event);
  }
  if (event->type() == QEvent::KeyRelease && isEnterKey(event)) {
    // Releases from auto-repeat are swallowed without committing, so holding Enter commits once.
    if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) commitEditor();
    return true;
  }
  return false;
}

// m_editor decides whether the text commits. With no commit, txtEdit stays open with its text.
// After a commit the score cell of commit->row becomes current, and the editor reopens there when
// commit->reopen asks for it.
void frmDigital::commitEditor() {
  const auto commit = m_editor.enterReleased(m_model, fromQt(txtEdit->text()));
  if (!commit) return;
  txtEdit->hide();
  scoresWritten();
  m_grid->setCurrentIndex(m_tableModel->index(commit->row - 1, kScoreColumn));
  m_grid->setFocus();
  if (commit->reopen) {
    m_editor.open(commit->row, false);
    EditCell(commit->row, kScoreColumn);
  }
}

// The callback is optional and is called after the table refresh.
void frmDigital::scoresWritten() {
  m_tableModel->scoresChanged();
  if (m_scoresWritten) m_scoresWritten();
}

bool frmDigital::gridMouseReleased(const QMouseEvent& mouse) {
  const QModelIndex index = m_grid->indexAt(mouse.position().toPoint());
  if (!index.isValid()) return false;
  const int row = index.row() + 1;
  const bool left = mouse.button() == Qt::LeftButton;
  const bool right = mouse.button() == Qt::RightButton;
  // A click of either button on a name is consumed even when the row has no scan or no handler is
  // set.
  if (index.column() == kNameColumn && (left || right)) {
    const std::string scan = m_model.scanOfRow(row);
    if (!scan.empty() && m_openScan) m_openScan(scan);
    return true;
  }
  // Clicks on other columns return false, so the view handles them normally.
  if (index.column() != kScoreColumn) return false;
  if (left) {
    m_editor.open(row, false);
    EditCell(row, kScoreColumn);
    return true;
  }
  if (right) {
    m_grid->setCurrentIndex(index);
    // The scores are refreshed only when inputScores reports a write.
    if (m_model.inputScores(row, m_prompts)) scoresWritten();
    return true;
  }
  return false;
}

bool frmDigital::eventFilter(QObject* watched, QEvent* event) {
  // Every event of txtEdit goes through editorEvent, which returns false for anything but the key
  // events it handles.
  if (watched == txtEdit) return editorEvent(event);
  if (watched == m_grid && event->type() == QEvent::KeyPress) {
    return gridKeyPressed(*static_cast<QKeyEvent*>(event));
  }
  // The Enter that opened the editor may come up before the editor has the focus.
  if (watched == m_grid && event->type() == QEvent::KeyRelease && isEnterKey(event) &&
      m_editor.waitsForOpeningEnter()) {
    // The empty text only answers the editor's wait for the opening Enter; the result is dropped
    // and the release is swallowed.
    m_editor.enterReleased(m_model, {});
    return true;
  }
  if (watched == m_grid->viewport() && event->type() == QEvent::Wheel) {
    // Swallowing the wheel event keeps the view from also scrolling by its own step.
    scrollByWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
    return true;
  }
  if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonRelease) {
    return gridMouseReleased(*static_cast<QMouseEvent*>(event));
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace omr::reader::ui
