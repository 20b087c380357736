// The scanner dialog shown when a source is enabled with its user interface: the device, the
// colour mode, the resolution and feeder or flatbed, and the buttons that start or cancel.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <cmath>

#include "ScannerDialogAbi.h"

namespace {

// Pairs a pixel type with the label shown for it in the colour-mode list.
struct ModeName {
  TW_UINT16 pixelType;
  const char* text;
};
constexpr ModeName kModeNames[] = {
    {TWPT_RGB, "カラー"}, {TWPT_GRAY, "グレースケール"}, {TWPT_BW, "白黒"}};

// Types missing from the table are shown as their number.
QString modeText(TW_UINT16 pixelType) {
  for (const ModeName& mode : kModeNames) {
    if (mode.pixelType == pixelType) return QString::fromUtf8(mode.text);
  }
  return QString::number(pixelType);
}

// Widgets need a QApplication, not just a QCoreApplication, and must be created on its thread.
bool canShowWindows() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
         QThread::currentThread() == QCoreApplication::instance()->thread();
}

class ScannerDialog : public QDialog {
 public:
  explicit ScannerDialog(const OmrScanDialogRequest& request) : m_request(request) {
    setWindowTitle(QString::fromUtf8("スキャナ設定"));
    // The window frees itself once closed, which is why the manager's side drops its handle when
    // `finished` arrives.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* form = new QFormLayout(this);
    form->addRow(QString::fromUtf8("スキャナ:"), new QLabel(QString::fromUtf8(request.deviceName)));
    for (int i = 0; i < request.pixelTypeCount; ++i) {
      m_mode->addItem(modeText(request.pixelTypes[i]), request.pixelTypes[i]);
    }
    // findData gives -1 when the initial pixel type is not offered; the first entry is chosen
    // then.
    m_mode->setCurrentIndex(std::max(0, m_mode->findData(request.initial.pixelType)));
    form->addRow(QString::fromUtf8("カラーモード:"), m_mode);
    // Rounds inwards so the whole-number range stays within the limits, e.g. 74.5 to 600.2 becomes
    // 75 to 600.
    m_resolution->setRange(static_cast<int>(std::ceil(request.minDpi)),
                           static_cast<int>(std::floor(request.maxDpi)));
    m_resolution->setValue(static_cast<int>(std::lround(request.initial.dpi)));
    m_resolution->setSuffix(" dpi");
    // With maxDpi not above minDpi the field is disabled, and report then sends 0, the device's
    // own resolution.
    m_resolution->setEnabled(request.maxDpi > request.minDpi);
    form->addRow(QString::fromUtf8("解像度:"), m_resolution);
    // Item data 0 and 1 become useFeeder in the choice.
    m_source->addItem(QString::fromUtf8("フラットベッド"), 0);
    if (request.hasFeeder) m_source->addItem(QString::fromUtf8("フィーダー (ADF)"), 1);
    // The feeder is preselected only when the device has one and the initial settings asked for
    // it.
    m_source->setCurrentIndex(request.hasFeeder && request.initial.useFeeder ? 1 : 0);
    form->addRow(QString::fromUtf8("原稿の置き場所:"), m_source);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("スキャン"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // finished fires after both accept and reject, so report runs for either outcome.
    connect(this, &QDialog::finished, this, &ScannerDialog::report);
  }

  // Closed by the manager: the program hears nothing more from this dialog.
  void withdraw() {
    // With finished cleared, the report triggered by close() returns without calling the program.
    m_request.finished = nullptr;
    close();
  }

 private:
  void report(int result) {
    // Copied and cleared first, so a second finished signal cannot call the program twice.
    const auto finished = m_request.finished;
    m_request.finished = nullptr;
    if (finished == nullptr) return;
    if (result != QDialog::Accepted) {
      finished(m_request.context, nullptr);
      return;
    }
    // The choice lives on this stack frame; the pointer passed is valid only during the callback.
    const OmrScanChoice choice{static_cast<TW_UINT16>(m_mode->currentData().toUInt()),
                               m_resolution->isEnabled() ? m_resolution->value() : 0.0,
                               m_source->currentData().toInt()};
    finished(m_request.context, &choice);
  }

  OmrScanDialogRequest m_request;
  QComboBox* m_mode = new QComboBox(this);
  QSpinBox* m_resolution = new QSpinBox(this);
  QComboBox* m_source = new QComboBox(this);
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void* omrShowScanDialog(
    const OmrScanDialogRequest* request) {
  if (request == nullptr || !canShowWindows()) return nullptr;
  // The caller gets a handle, not ownership; Qt deletes the dialog when it closes.
  auto* dialog = new ScannerDialog(*request);
  dialog->show();
  return dialog;
}

extern "C" __attribute__((visibility("default"))) void omrCloseScanDialog(void* dialog) {
  if (dialog != nullptr) static_cast<ScannerDialog*>(dialog)->withdraw();
}
