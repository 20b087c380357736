/*
 * Runs the main window: the scan image list and two layout-file boxes that edit the live
 * `Settings`, the start and stop buttons, a status line and a progress bar. The constructor builds
 * the widgets and menu, then the result panel, settings panel and image tools, wires the status
 * lines, and calls `startUp`, which loads settings and creates a reading engine when none was
 * passed in. Conversion and CSV opening both go through `runWith`. It hides the result panel, runs
 * the work on the GUI thread while the progress callback pumps events, and shows the panel again
 * when the run asks for it. Closing asks about unsaved readings, then releases the engine and
 * saves the settings.
 */
#include "omr/reader/ui/MainForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QDropEvent>
#include <QUrl>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

#include "omr/platform/DataFolder.h"
#include "omr/reader/ImageList.h"
#include "omr/reader/InputDialogs.h"
#include "omr/reader/PanelSettings.h"
#include "omr/reader/ReadingFileOpening.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/SettingsStore.h"
#include "omr/reader/ui/frmDetail.h"
#include "omr/reader/ui/frmDigital.h"
#include "omr/reader/ui/ScreenFit.h"
#include "omr/reader/ui/WorkFolder.h"
#include "omr/reader/ui/frmSettings.h"

namespace omr::reader::ui {
namespace {

constexpr int kWindowWidthTwips = 9400;
constexpr int kMinimumHeightTwips = 4500;
constexpr std::string_view kNotSavedQuestion = "読取値が保存されていません。本当に閉じてもよろしいですか？";
// Sleep in milliseconds after each progress step, before events are pumped.
constexpr unsigned long kPauseAfterProgressMs = 10;

// Integer division, so a remainder of a pixel is dropped.
int twipsToPixels(int twips) { return twips / kTwipsPerPixel; }

}  // namespace

// `m_prompts` is the caller's prompts when given, else the built-in Qt prompts. The status sinks
// are set only on the built-in ones, so an injected `UserPrompts` handles status lines its own
// way. `startUp` comes last because it writes into the widgets built before it.
MainForm::MainForm(std::unique_ptr<ReadingEngine> engine, UserPrompts* prompts, QWidget* parent)
    : QMainWindow(parent), m_prompts(prompts ? *prompts : m_qtPrompts), m_engine(std::move(engine)) {
  buildWidgets();
  buildMenu();
  // The result panel shares this window's tables, settings, prompts and run state by reference, so
  // a run here is what the panel shows.
  m_detail = new frmDetail(m_tables, m_settings, m_prompts, m_run, this);
  m_settingsPanel = new frmSettings(m_settings, this);
  m_tools = std::make_unique<ImageTools>(m_prompts, defaultImageToolSetup());
  m_detail->setImageTools(m_tools.get());
  m_detail->setSettingsOpener([this] { showSettingsPanel(); });
  m_qtPrompts.setStatusSink(StatusLine::Main, [this](const QString& text) { MsgLabel->setText(text); });
  m_qtPrompts.setStatusSink(StatusLine::ResultPanel, [this](const QString& text) { m_detail->statusLabel()->setText(text); });
  startUp();
}

MainForm::~MainForm() = default;

void MainForm::buildWidgets() {
  auto* central = new QWidget(this);
  auto* layout = new QGridLayout(central);
  auto* frameSrc = new QGroupBox(central);
  auto* src = new QGridLayout(frameSrc);
  src->addWidget(new QLabel("スキャン画像ファイル ( .jpg 他 )", frameSrc), 0, 0);
  auto* hint = new QLabel("ﾄﾞﾗｯｸﾞ＆ﾄﾞﾛｯﾌﾟまたは右の「参照」で指定して下さい（複数指定可）", frameSrc);
  hint->setWordWrap(true);
  src->addWidget(hint, 0, 1, 1, 2);
  txtSource = new QPlainTextEdit(frameSrc);
  txtSource->setToolTip("スキャン画像ファイル (複数ファイルまたはフォルダーを指定可能)");
  src->addWidget(txtSource, 1, 0, 1, 2);
  cmdOpen = new QPushButton("参照...", frameSrc);
  cmdOpen->setObjectName("cmdOpen");
  btnClear = new QPushButton("クリア", frameSrc);
  btnPDF = new QPushButton("PDF→JPEG", frameSrc);
  btnPDF->setToolTip("PDFをJPEG画像に変換して入力 （複数ファイル選択可）");
  btnRotate = new QPushButton("JPEG 回転", frameSrc);
  btnRotate->setToolTip("JPEG画像を回転させて入力 （複数ファイル選択可）");
  auto* listButtons = new QVBoxLayout;
  for (QPushButton* button : {cmdOpen, btnClear, btnPDF, btnRotate}) listButtons->addWidget(button);
  listButtons->addStretch(1);
  src->addLayout(listButtons, 1, 2);
  src->setRowStretch(1, 1);  // a taller window gives the image list more lines
  src->addWidget(new QLabel("マーク情報ファイル ( .ini )", frameSrc), 2, 0);
  txtIniFile = new QLineEdit(frameSrc);
  txtIniFile->setToolTip("シートライトによって作成されたマーク情報ファイル");
  txtIniFile2 = new QLineEdit(frameSrc);
  txtIniFile2->setToolTip("シートライトによって作成されたマーク情報ファイル(2枚目)");
  cmdOpenIni = new QPushButton("参照...", frameSrc);
  cmdOpenIni2 = new QPushButton("参照...", frameSrc);
  src->addWidget(txtIniFile, 3, 0, 1, 2);
  src->addWidget(cmdOpenIni, 3, 2);
  src->addWidget(txtIniFile2, 4, 0, 1, 2);
  src->addWidget(cmdOpenIni2, 4, 2);
  layout->addWidget(frameSrc, 0, 0, 1, 3);

  auto* frameControl = new QGroupBox(central);
  auto* control = new QHBoxLayout(frameControl);
  chkDebug = new QCheckBox("ﾃﾞﾊﾞｯｸﾞ画像出力", frameControl);
  chkDebug->setToolTip("デバッグ画像ファイルを出力");
  cmdConvert = new QPushButton("処理開始", frameControl);
  cmdStop = new QPushButton("処理中止", frameControl);
  control->addWidget(chkDebug);
  control->addStretch(1);
  control->addWidget(cmdConvert);
  control->addWidget(cmdStop);
  layout->addWidget(frameControl, 1, 0, 1, 3);
  MsgLabel = new QLabel(central);
  MsgLabel->setObjectName("MsgLabel");
  lblDPI = new QLabel(central);
  layout->addWidget(MsgLabel, 2, 0, 1, 2);
  layout->addWidget(lblDPI, 2, 2);
  m_progress = new QProgressBar(central);
  // The bar's line is kept while it is hidden, so that a run starting never squeezes the rest.
  QSizePolicy progressPolicy = m_progress->sizePolicy();
  progressPolicy.setRetainSizeWhenHidden(true);
  m_progress->setSizePolicy(progressPolicy);
  m_progress->setVisible(false);
  layout->addWidget(m_progress, 3, 0, 1, 3);
  layout->setRowStretch(0, 1);
  setCentralWidget(central);
  // The width is fixed from twips. The minimum height is the larger of the twips value and what
  // the layout needs to show all its rows.
  setFixedWidth(twipsToPixels(kWindowWidthTwips));
  setMinimumHeight(std::max(twipsToPixels(kMinimumHeightTwips), minimumSizeHint().height()));

  // The widgets are the live settings' editors.
  connect(txtSource, &QPlainTextEdit::textChanged, this,
          [this] { m_settings.setText(setting::kTxtSource, fromQt(txtSource->toPlainText().replace("\n", "\r\n"))); });
  // Every edit of the boxes goes straight into the settings, so no separate "apply" step exists.
  connect(txtIniFile, &QLineEdit::textChanged, this, [this](const QString& t) { m_settings.setText(setting::kIniFile, fromQt(t)); });
  connect(txtIniFile2, &QLineEdit::textChanged, this, [this](const QString& t) { m_settings.setText(setting::kIniFile2, fromQt(t)); });
  // The checkbox only records its state for the next run.
  connect(chkDebug, &QCheckBox::toggled, this, [this](bool on) { m_window.chkDebug = on; });
  connect(cmdConvert, &QPushButton::clicked, this, &MainForm::cmdConvert_Click);
  // Stop only raises a flag. The click can arrive during a run because the progress callback pumps
  // events, and the run sees the flag there.
  connect(cmdStop, &QPushButton::clicked, this, [this] { m_window.stopRequested = true; });
  // The buttons and drops change the settings; the boxes then show them.
  const auto andShow = [this](auto action) {
    return [this, action] {
      action();
      showSettingsInControls();
    };
  };
  // Each of these actions changes the settings and then rewrites the three boxes from them.
  connect(btnClear, &QPushButton::clicked, this, andShow([this] { clearImageList(m_settings); }));
  connect(cmdOpen, &QPushButton::clicked, this, andShow([this] { openScanImages(m_prompts, m_settings); }));
  connect(cmdOpenIni, &QPushButton::clicked, this, andShow([this] { openLayoutFile(m_prompts, m_settings, false); }));
  connect(cmdOpenIni2, &QPushButton::clicked, this, andShow([this] { openLayoutFile(m_prompts, m_settings, true); }));
  connect(btnPDF, &QPushButton::clicked, this, andShow([this] {
    // The context is built per click, from the current prompts, settings and image tools.
    PreparationContext context{m_prompts, m_settings, *m_tools};
    chooseAndConvertPdfFiles(context);
  }));
  connect(btnRotate, &QPushButton::clicked, this, andShow([this] {
    PreparationContext context{m_prompts, m_settings, *m_tools};
    chooseAndRotateImages(context);
  }));
  // Drops on these boxes are handled in `eventFilter`, which is why the filter is installed on
  // each box.
  for (QWidget* target : std::initializer_list<QWidget*>{txtSource, txtIniFile, txtIniFile2}) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
  }
}

void MainForm::buildMenu() {
  QMenu* file = menuBar()->addMenu("ファイル(&F)");
  file->addAction("読取値CSVを開く(&O)", this, &MainForm::mnuCSV_Click);
  file->addSeparator();
  file->addAction("各種設定(&S)", this, &MainForm::showSettingsPanel);
  file->addSeparator();
  // Quitting goes through `closeEvent`, so the unsaved-readings question applies to it too.
  file->addAction("終了(&Q)", this, &QWidget::close);
}

void MainForm::showSettingsPanel() {
  // Refreshed before showing, so the panel shows the current settings. It is kept on screen after
  // `show`, once the window has a frame.
  m_settingsPanel->refresh();
  m_settingsPanel->show();
  keepOnScreen(*m_settingsPanel);
  m_settingsPanel->raise();
  m_settingsPanel->activateWindow();
}

void MainForm::startUp() {
  // A fresh window state. `showRunState` runs here with the defaults and again at the end, when it
  // is known whether an engine exists.
  m_window = MainWindowState{};
  showRunState();
  MsgLabel->clear();
  lblDPI->clear();
  setWindowTitle(QApplication::applicationDisplayName());
  // With nothing read yet, the first close asks nothing.
  m_tables.saved = true;  // nothing read yet, nothing to lose
  // The work folder is created if missing; a failure is not reported here.
  QDir().mkpath(QString::fromStdString(workFolder().string()));
  (void)loadSettings(m_settings, m_registry, platform::programDataFolder());  // the samples' folder
  // The panel settings are loaded after the general settings.
  loadPanelSettings(m_settings, m_registry);
  showSettingsInControls();
  // An engine passed to the constructor is kept. Otherwise one is created, and on failure the
  // error is shown and start stays disabled, because `showRunState` requires an engine.
  if (!m_engine) {
    auto engine = createComponentEngine();
    if (engine) {
      m_engine = std::move(engine).value();
    } else {
      m_prompts.warn(engine.error().message);
    }
  }
  showRunState();
}

void MainForm::showSettingsInControls() {
  // Setting the text fires `textChanged`, which writes the same text back with "\n" turned again
  // into "\r\n", so box and setting stay in step.
  txtSource->setPlainText(toQt(m_settings.text(setting::kTxtSource)).replace("\r\n", "\n"));
  txtIniFile->setText(toQt(m_settings.text(setting::kIniFile)));
  txtIniFile2->setText(toQt(m_settings.text(setting::kIniFile2)));
}

void MainForm::showRunState() {
  // Start needs both the window state's permission and an engine.
  cmdConvert->setEnabled(m_window.cmdConvertEnabled && m_engine != nullptr);
  cmdStop->setEnabled(m_window.cmdStopEnabled);
  lblDPI->setText(toQt(m_window.lblDPI));
}

// Without an engine nothing runs. The first callback gives the digital panel its grid for the
// run's cut-out folder. The second runs after each image is announced. It sets the range to at
// least 1, so a count of 0 still gives a valid bar; with 3 input files the bar shows 1, 2, 3 of 3.
// The pause and `processEvents` let the window repaint and the stop click arrive.
void MainForm::runWith(const std::function<void(BatchRunContext&)>& work) {
  if (!m_engine) return;
  auto images = sequentialImageSource(*m_engine);
  // The count restarts so each run's bar starts at 1.
  m_imagesAnnounced = 0;
  BatchRunContext context{m_prompts, m_settings, m_tables, m_window, m_run, *images,
                          [this](const std::string& cutOutFolder) { m_detail->digitalPanel()->initGrid(cutOutFolder); },
                          [this] {
                            showRunState();
                            m_progress->setRange(0, std::max(1, m_run.inputFileCount));
                            m_progress->setValue(++m_imagesAnnounced);
                            m_progress->setVisible(true);
                            QThread::msleep(kPauseAfterProgressMs);
                            QApplication::processEvents();
                          }};
  // The panel stays hidden unless the work sets this flag again.
  m_window.resultPanelVisible = false;
  m_detail->hide();
  // The buttons are set directly for the run's start; later `showRunState` calls take them from
  // the window state that the run updates.
  cmdConvert->setEnabled(false);
  cmdStop->setEnabled(true);
  work(context);
  // After the work, the bar is hidden (its space kept) and the buttons follow the final window
  // state.
  m_progress->setVisible(false);
  showRunState();
  if (m_window.resultPanelVisible) {
    m_detail->refresh();
    // The stored cursor is a 1-based sheet cell and the table is 0-based: sheet cell (1,1) is
    // table cell (0,0).
    m_detail->grid()->setCurrentCell(m_window.gridCursorRow - 1, m_window.gridCursorCol - 1);
    m_detail->show();
    m_detail->raise();
  }
}

void MainForm::cmdConvert_Click() {
  runWith([](BatchRunContext& context) { convert_start(context, false); });
}

void MainForm::mnuCSV_Click() {
  runWith([this](BatchRunContext& context) {
    // Only the "shown only" outcome asks for the panel here; other outcomes leave the flag to the
    // run itself.
    const OpenOutcome opened = openReadingCsv(context);
    // Shown only: the panel opens on the file's table without a run.
    if (opened.openedAs == OpenedAs::ShownOnly) m_window.resultPanelVisible = true;
  });
}

// Any drag over the three filtered boxes is accepted whatever it carries. On a drop, local file
// URLs are collected, and other URLs are ignored; without URLs, plain text is taken instead.
// Returning true keeps the box from inserting the dropped text itself.
bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  const bool dragging = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
  if (dragging) {
    static_cast<QDropEvent*>(event)->acceptProposedAction();
    return true;
  }
  if (event->type() != QEvent::Drop) return QMainWindow::eventFilter(watched, event);
  const QMimeData* mime = static_cast<QDropEvent*>(event)->mimeData();
  DropData drop;
  if (mime->hasUrls()) {
    for (const QUrl& url : mime->urls()) {
      if (url.isLocalFile()) drop.files.push_back(fromQt(url.toLocalFile()));
    }
  } else if (mime->hasText()) {
    drop.text = fromQt(mime->text());
  }
  // The filter is installed only on the three boxes, so anything other than the image list is one
  // of the two layout boxes.
  if (watched == txtSource) {
    dropOnImageList(m_settings, drop);
  } else {
    dropOnLayoutBox(m_settings, watched == txtIniFile ? setting::kIniFile : setting::kIniFile2, drop);
  }
  // The drop changed the settings, so the boxes are rewritten from them.
  showSettingsInControls();
  static_cast<QDropEvent*>(event)->acceptProposedAction();
  return true;
}

void MainForm::closeEvent(QCloseEvent* event) {
  // Only Yes closes while readings are unsaved. No, or closing the box, keeps the window open.
  if (!m_tables.saved &&
      m_prompts.showMessage(kNotSavedQuestion, "", MessageIcon::Warning, MessageButtons::YesNo) != MessageAnswer::Yes) {
    event->ignore();
    return;
  }
  shutDown();
  event->accept();
}

// The engine is released before the settings are saved. Closing all windows then closes the result
// and settings panels too.
void MainForm::shutDown() {
  m_engine.reset();
  (void)saveSettings(m_settings, m_registry);
  (void)savePanelSettings(m_settings, m_registry);
  QApplication::closeAllWindows();
}

}  // namespace omr::reader::ui
