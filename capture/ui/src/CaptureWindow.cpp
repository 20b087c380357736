// The window's widgets, menus and the binding of the fields to the settings.

#include "omr/capture/ui/CaptureWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QVBoxLayout>
#include <climits>

#include "omr/capture/PageGeometry.h"
#include "omr/capture/ui/PageView.h"
#include "omr/platform/WindowMessages.h"

namespace omr::capture::ui {
namespace {

// The caption order must match the PageFormat values: commitFields turns the combo index straight
// into a PageFormat, and updateEnabledFields compares it with PageFormat::Jpeg.
constexpr const char* kFormatCaptions[] = {"JPEG", "BMP", "PNG"};
constexpr QSize kPageViewSize(300, 420);
// Used as the range of both the retouch slider and its spin box, so the two always accept the same
// values.
constexpr int kMaxParameter = 255;

QString fromPath(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// The box is created without a parent; it is owned by the layout it is later added to.
QSpinBox* spinBox(int low, int high) {
  auto* box = new QSpinBox;
  box->setRange(low, high);
  return box;
}

// A caption above or beside its field, as the dialog's labels are.
QLabel* caption(const char* text) { return new QLabel(QString::fromUtf8(text)); }

}  // namespace

// m_ownPrompts is declared before m_prompts, so it exists when m_prompts takes its pointer; when
// prompts are passed in, the caller keeps owning them.
CaptureWindow::CaptureWindow(platform::RegistryStore store, std::filesystem::path sourceManager,
                             Diagnostics diagnostics, CapturePrompts* prompts)
    : m_store(std::move(store)),
      m_ownPrompts(prompts ? nullptr : std::make_unique<QtCapturePrompts>(this)),
      m_prompts(prompts ? prompts : m_ownPrompts.get()),
      m_session(*this, std::move(sourceManager), std::move(diagnostics)) {
  // Source events may come from any thread; like posted messages they wait for the event loop.
  m_messageWindow = platform::createMessageWindow(
      [this](std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
        // A queued call defers routing until the event loop runs, whatever thread the source
        // signalled from.
        QMetaObject::invokeMethod(
            this, [this, message, wParam, lParam] { routeSourceEvent(message, wParam, lParam); },
            Qt::QueuedConnection);
      });
  setWindowTitle(QStringLiteral("capturex"));
  buildMenus();
  auto* central = new QWidget;
  auto* columns = new QHBoxLayout(central);
  auto* left = new QVBoxLayout;
  left->addWidget(buildFields());
  left->addWidget(buildRetouch());
  columns->addLayout(left);
  // The widgets are built before connectFields, which needs them, and before showSettings, which
  // fills them.
  m_pageView = new PageView;
  m_pageView->setMinimumSize(kPageViewSize);
  columns->addWidget(m_pageView, 1);
  setCentralWidget(central);
  // The preview has no parent, so it is a window of its own; the destructor deletes it.
  m_preview = new PageView(nullptr);
  m_preview->setWindowTitle(QString::fromUtf8("ﾌﾟﾚﾋﾞｭｰ"));
  connectFields();

  bool folderStored = false;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  m_settings = loadCaptureSettings(m_store, documents.toStdString(), &folderStored);
  // When the registry holds no folder, the default folder is created on disk, so the first scan
  // does not have to ask about it.
  if (!folderStored) {
    std::error_code ignored;
    std::filesystem::create_directories(m_settings.page.naming.folder, ignored);
  }
  showSettings(m_settings);
  statusBar()->showMessage(QString());
}

// The transfer thread is joined first, so transferPages has finished before the session shuts down
// and the message window it posts to is destroyed.
CaptureWindow::~CaptureWindow() {
  if (m_transfer.joinable()) m_transfer.join();
  m_session.TwShutdown();
  platform::destroyMessageWindow(m_messageWindow);
  if (m_currentPage) twHandleFree(m_currentPage);
  delete m_preview;
}

void CaptureWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu(QString::fromUtf8("ファイル(&F)"));
  // The menu entries call the same slots as the buttons.
  file->addAction(QString::fromUtf8("スキャナ選択... (&S)"), this, &CaptureWindow::selectScanner);
  file->addAction(QString::fromUtf8("スキャン開始... (&T)"), this, &CaptureWindow::startScan);
  file->addSeparator();
  file->addAction(QString::fromUtf8("終了(&X)"), this, &QWidget::close);
}

// The grid is four columns wide. Each row++ is placed on the last widget of a row, so the next
// widgets start on a new row.
QWidget* CaptureWindow::buildFields() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  int row = 0;
  auto* selectButton = new QPushButton(QString::fromUtf8("スキャナ選択"));
  auto* scanButton = new QPushButton(QString::fromUtf8("スキャン開始"));
  connect(selectButton, &QPushButton::clicked, this, &CaptureWindow::selectScanner);
  connect(scanButton, &QPushButton::clicked, this, &CaptureWindow::startScan);
  grid->addWidget(selectButton, row, 0, 1, 2);
  grid->addWidget(scanButton, row++, 2, 1, 2);

  grid->addWidget(caption("出力ﾌｫﾙﾀﾞ"), row++, 0, 1, 4);
  m_folder = new QLineEdit;
  auto* browse = new QPushButton(QString::fromUtf8("参照..."));
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), m_folder->text());
    if (!chosen.isEmpty()) m_folder->setText(chosen);
  });
  grid->addWidget(m_folder, row, 0, 1, 3);
  grid->addWidget(browse, row++, 3);

  m_useCounter = new QCheckBox(QString::fromUtf8("ｶｳﾝﾀｰ"));
  // The step may be any int, including negative values; the counter cannot go below 0, so its
  // value always fits the unsigned counter in the settings.
  m_counter = spinBox(0, int(kMaxCounter));
  m_step = spinBox(INT_MIN, INT_MAX);
  m_digits = spinBox(kMinDigits, kMaxDigits);
  // The object names let the spin boxes and the dpi label be found by name from outside the
  // window.
  m_counter->setObjectName(QStringLiteral("counter"));
  m_step->setObjectName(QStringLiteral("step"));
  m_digits->setObjectName(QStringLiteral("digits"));
  grid->addWidget(m_useCounter, row, 0);
  grid->addWidget(m_counter, row, 1);
  grid->addWidget(caption("増分"), row, 2);
  grid->addWidget(m_step, row++, 3);
  grid->addWidget(caption("桁数"), row, 2);
  grid->addWidget(m_digits, row++, 3);

  m_prefix = new QLineEdit;
  grid->addWidget(caption("前置ﾌｧｲﾙ名"), row, 0);
  grid->addWidget(m_prefix, row++, 1, 1, 3);

  m_format = new QComboBox;
  for (const char* format : kFormatCaptions) m_format->addItem(QString::fromUtf8(format));
  // A reset button restores only its own group of fields, and every other field keeps what the
  // dialog shows.
  QPushButton* resetNamingButton = resetButton("resetNaming", resetNaming);
  grid->addWidget(caption("画像形式"), row, 0);
  grid->addWidget(m_format, row, 1);
  m_qualityLabel = caption("画質");
  m_quality = spinBox(0, kMaxJpegQuality);
  m_quality->setObjectName(QStringLiteral("quality"));
  grid->addWidget(m_qualityLabel, row, 2);
  grid->addWidget(m_quality, row++, 3);
  grid->addWidget(resetNamingButton, row++, 3);

  m_size = new QComboBox;
  for (const char* size : kOutputSizeCaptions) m_size->addItem(QString::fromUtf8(size));
  grid->addWidget(caption("画像ｻｲｽﾞ"), row, 0);
  grid->addWidget(m_size, row++, 1);

  m_clipboard = new QCheckBox(QString::fromUtf8("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ"));
  m_previewCheck = new QCheckBox(QString::fromUtf8("ﾌﾟﾚﾋﾞｭｰ"));
  grid->addWidget(m_clipboard, row, 0, 1, 2);
  grid->addWidget(m_previewCheck, row++, 2, 1, 2);

  grid->addWidget(caption("出力ﾌｧｲﾙ名"), row++, 0, 1, 4);
  m_fileName = new QLineEdit;
  m_fileName->setReadOnly(true);
  auto* open = new QPushButton(QString::fromUtf8("開く..."));
  connect(open, &QPushButton::clicked, this, &CaptureWindow::openOutputFolder);
  grid->addWidget(m_fileName, row, 0, 1, 3);
  grid->addWidget(open, row++, 3);
  m_dpi = new QLabel;
  m_dpi->setObjectName(QStringLiteral("dpi"));
  grid->addWidget(m_dpi, row++, 0, 1, 2);
  return box;
}

QWidget* CaptureWindow::buildRetouch() {
  auto* group = new QWidget;
  auto* layout = new QGridLayout(group);
  layout->addWidget(caption("ﾚﾀｯﾁ  (複数指定可)"), 0, 0, 1, 3);
  m_effects = new QListWidget;
  // Every effect is listed, each with a check box that starts unchecked; showSettings then sets
  // the check boxes from the settings.
  for (const char* name : kEffectNames) {
    auto* item = new QListWidgetItem(QString::fromUtf8(name), m_effects);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  m_parameterSlider = new QSlider(Qt::Horizontal);
  m_parameterSlider->setRange(0, kMaxParameter);
  m_parameter = spinBox(0, kMaxParameter);
  QPushButton* resetRetouchButton = resetButton("resetRetouch", resetRetouch);
  layout->addWidget(m_effects, 1, 0, 1, 3);
  layout->addWidget(m_parameterSlider, 2, 0);
  layout->addWidget(m_parameter, 2, 1);
  layout->addWidget(resetRetouchButton, 2, 2);
  return group;
}

// The reset is applied to a copy of the committed fields. showSettings then stores that copy in
// m_settings as well, so the reset values are kept.
QPushButton* CaptureWindow::resetButton(const char* name, void (*reset)(CaptureSettings&)) {
  auto* button = new QPushButton(QString::fromUtf8("ﾘｾｯﾄ"));
  button->setObjectName(QString::fromUtf8(name));
  connect(button, &QPushButton::clicked, this, [this, reset] {
    CaptureSettings settings = commitFields();
    reset(settings);
    showSettings(settings);
  });
  return button;
}

void CaptureWindow::connectFields() {
  // The counter boxes and the quality field follow the checkbox and the format as soon as either
  // changes.
  connect(m_useCounter, &QCheckBox::toggled, this, &CaptureWindow::updateEnabledFields);
  connect(m_format, &QComboBox::currentIndexChanged, this, &CaptureWindow::updateEnabledFields);
  connect(m_previewCheck, &QCheckBox::toggled, this, [this](bool on) {
    if (on) {
      m_preview->show();
    } else {
      m_preview->hide();
    }
  });
  connect(m_effects, &QListWidget::currentRowChanged, this, &CaptureWindow::showEffect);
  // The slider and the edit show the selected effect's parameter together.
  connect(m_parameterSlider, &QSlider::valueChanged, m_parameter, &QSpinBox::setValue);
  connect(m_parameter, &QSpinBox::valueChanged, m_parameterSlider, &QSlider::setValue);
  // Each parameter edit is written into the selected effect's entry. When no row is selected (row
  // -1), nothing is stored.
  connect(m_parameter, &QSpinBox::valueChanged, this, [this](int value) {
    const int row = m_effects->currentRow();
    if (row >= 0) m_settings.page.retouch[std::size_t(row)].parameter = value;
  });
}

// The spin box's signals are blocked while it is loaded, so showing a value does not write it back
// into m_settings. The slider's own forward to the spin box is blocked by the same blocker.
void CaptureWindow::showEffect(int row) {
  if (row < 0) return;
  const QSignalBlocker blocker(m_parameter);
  const int value = m_settings.page.retouch[std::size_t(row)].parameter;
  m_parameter->setValue(value);
  m_parameterSlider->setValue(value);
}

void CaptureWindow::updateEnabledFields() {
  const bool counter = m_useCounter->isChecked();
  m_counter->setEnabled(counter);
  m_step->setEnabled(counter);
  m_digits->setEnabled(counter);
  const bool jpeg = m_format->currentIndex() == int(PageFormat::Jpeg);
  m_qualityLabel->setVisible(jpeg);
  m_quality->setVisible(jpeg);
}

// Copies every field into m_settings and returns a copy, so callers can change the copy without
// touching the stored settings.
CaptureSettings CaptureWindow::commitFields() {
  CaptureSettings& s = m_settings;
  PageNaming& naming = s.page.naming;
  naming.folder = m_folder->text().toStdString();
  naming.useCounter = m_useCounter->isChecked();
  naming.counter = std::uint32_t(m_counter->value());
  s.page.step = m_step->value();
  naming.digits = m_digits->value();
  naming.prefix = m_prefix->text().toStdString();
  naming.format = PageFormat(m_format->currentIndex());
  s.page.jpegQuality = m_quality->value();
  s.page.outputSizeIndex = m_size->currentIndex();
  s.clipboard = m_clipboard->isChecked();
  s.preview = m_previewCheck->isChecked();
  for (int k = 0; k < kEffectCount; ++k) {
    s.page.retouch[std::size_t(k)].on = m_effects->item(k)->checkState() == Qt::Checked;
  }
  // The preview's position is kept only if it was shown or moved; otherwise the stored rectangle
  // stays as loaded.
  if (m_preview->isVisible() || m_preview->testAttribute(Qt::WA_Moved)) {
    const QRect r = m_preview->geometry();
    // QRect's right() is left + width - 1, so adding 1 gives an exclusive edge. For example, left
    // 10 and width 300 give right() 309, stored as 310, and showSettings turns it back into a
    // width of 300.
    s.previewRect = {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  }
  return s;
}

void CaptureWindow::showSettings(const CaptureSettings& settings) {
  m_settings = settings;
  const PageNaming& naming = settings.page.naming;
  m_folder->setText(fromPath(naming.folder));
  m_useCounter->setChecked(naming.useCounter);
  // A stored counter above the spin box's maximum is clamped before it is cast to int, so it
  // cannot wrap to a negative value.
  m_counter->setValue(int(std::min<std::uint32_t>(naming.counter, kMaxCounter)));
  m_step->setValue(int(settings.page.step));
  m_digits->setValue(naming.digits);
  m_prefix->setText(QString::fromStdString(naming.prefix));
  m_format->setCurrentIndex(int(naming.format));
  m_quality->setValue(settings.page.jpegQuality);
  m_size->setCurrentIndex(settings.page.outputSizeIndex);
  m_clipboard->setChecked(settings.clipboard);
  m_previewCheck->setChecked(settings.preview);
  for (int k = 0; k < kEffectCount; ++k) {
    m_effects->item(k)->setCheckState(settings.page.retouch[std::size_t(k)].on ? Qt::Checked
                                                                               : Qt::Unchecked);
  }
  // When no row is selected, the first effect's parameter is shown.
  showEffect(std::max(0, m_effects->currentRow()));
  const PreviewRect& r = settings.previewRect;
  m_preview->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  // Called at the end because setChecked and setCurrentIndex emit nothing when the value is
  // unchanged, which would leave the enabled fields stale.
  updateEnabledFields();
}

// The settings are saved only when the window actually closes. A failed save is reported on the
// console, and the window still closes.
void CaptureWindow::closeEvent(QCloseEvent* event) {
  if (m_transfer.joinable()) {
    // Returning here keeps the window open, so a later close can save the settings.
    event->ignore();  // pages are still coming; the feeder cannot be stopped halfway
    return;
  }
  commitFields();
  if (auto saved = saveCaptureSettings(m_store, m_settings); !saved) {
    qWarning("capturex: settings not saved: %s", saved.error().message.c_str());
  }
  // The preview is a separate window, so it is hidden explicitly; closing the main window does not
  // close it.
  m_preview->hide();
  QMainWindow::closeEvent(event);
}

QString CaptureWindow::statusText() const { return statusBar()->currentMessage(); }
QString CaptureWindow::outputFileName() const { return m_fileName->text(); }
QString CaptureWindow::resolutionText() const { return m_dpi->text(); }

void CaptureWindow::setStatus(const QString& text) { statusBar()->showMessage(text); }

}  // namespace omr::capture::ui
