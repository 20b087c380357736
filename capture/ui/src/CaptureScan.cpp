// The scanner buttons, the source's events and the pages that arrive.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QThread>
#include <ctime>

#include "omr/capture/PageSaver.h"
#include "omr/capture/ui/CaptureWindow.h"
#include "omr/capture/ui/FolderOpener.h"
#include "omr/capture/ui/PageView.h"
#include "omr/platform/Process.h"

namespace omr::capture::ui {
namespace {

// "スキャン開始" runs the scanner's own dialog and keeps the source until the feeder is empty.
constexpr TW_UINT16 kScanAfterTransferMode = 3;

// An empty path counts as missing, and any filesystem error reads as "not a directory" instead of
// throwing.
bool folderExists(const std::filesystem::path& folder) {
  std::error_code ignored;
  return !folder.empty() && std::filesystem::is_directory(folder, ignored);
}

// localtime_r fills a local struct, so the call is reentrant even when pages are saved while the
// transfer thread runs.
std::tm localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local;
}

}  // namespace

// The fields are committed first so the settings are current. The manager is opened only for the
// selection dialog and closed again afterwards; if it cannot be opened, nothing happens.
void CaptureWindow::selectScanner() {
  commitFields();
  if (!m_session.TwOpenManager()) return;
  m_session.TwSelectSource();
  m_session.TwCloseManager();
}

// If the user declines to create a missing folder, no scan starts. Only the last folder level is
// created and errors are ignored; if creation fails the scan still runs, and takePage then reports
// the missing folder for each page.
void CaptureWindow::startScan() {
  commitFields();
  const std::filesystem::path folder = m_settings.page.naming.folder;
  if (!folderExists(folder)) {
    if (!m_prompts->askYesNo(kFolderMissingQuestion)) return;
    std::error_code ignored;
    std::filesystem::create_directory(folder, ignored);
  }
  // While a source is already open its identity is kept. Otherwise the identity is cleared, so the
  // next acquire opens either the chosen source or, when m_chosenSource is empty, the manager's
  // default.
  if (!m_session.sourceOpen()) {
    m_session.clearSourceIdentity();
    if (!m_chosenSource.empty()) m_session.chooseSource(m_chosenSource);
  }
  if (!m_session.TwAcquire(m_showSourceDialog, kScanAfterTransferMode)) {
    setStatus(QString::fromUtf8(kNoScannerStatus));
  }
}

// Runs on the UI thread, queued there by the message window's callback, and turns each source
// message into one session event.
void CaptureWindow::routeSourceEvent(std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam) {
  const TW_MSG twMessage{m_messageWindow, message, wParam, lParam};
  switch (m_session.routeMessage(twMessage)) {
    case TwainSession::Event::TransferReady:
      // A second transfer-ready event while the loop is still running is ignored, so only one
      // transfer thread exists at a time.
      if (m_transfer.joinable()) return;
      // The loop waits for every page, so it runs beside the event loop.
      m_transfer = std::thread([this] {
        m_session.transferPages();
        // Joining the thread has to happen on the UI thread, so the loop queues finishTransfers
        // there instead of ending the scan itself.
        QMetaObject::invokeMethod(this, &CaptureWindow::finishTransfers, Qt::QueuedConnection);
      });
      return;
    // The source asked to be closed before any transfer started, for example after a cancel or
    // with an empty feeder, so there is no thread to join.
    case TwainSession::Event::CloseRequest:
      emit scanEnded();
      return;
    case TwainSession::Event::None:
      return;
  }
}

// Once joined, m_transfer is no longer joinable, so scanning() turns false when the source is also
// closed.
void CaptureWindow::finishTransfers() {
  if (m_transfer.joinable()) m_transfer.join();
  emit scanEnded();
}

// Called from the transfer thread for each page. A direct call on the UI thread avoids the
// deadlock a blocking queued call would cause on that same thread.
void CaptureWindow::pageDone(TW_HANDLE dib) {
  // A synchronous send: the transfer loop goes on once the page has been saved.
  if (QThread::currentThread() == thread()) {
    takePage(dib);
  } else {
    QMetaObject::invokeMethod(
        this, [this, dib] { takePage(dib); }, Qt::BlockingQueuedConnection);
  }
}

// Runs on the UI thread for every page, including failed ones, so pageHandled fires once per page
// either way.
void CaptureWindow::takePage(TW_HANDLE dib) {
  if (dib == nullptr) {  // cancelled or failed: nothing to save
    emit pageHandled();
    return;
  }
  // The window owns the handle from here on. The previous one is freed only when the next page
  // arrives, and the last one is freed in the destructor.
  if (m_currentPage) twHandleFree(m_currentPage);
  m_currentPage = dib;
  const auto* start = static_cast<const std::uint8_t*>(twHandleLock(dib));
  // The header alone gives the size of the packed bitmap, so the first read covers just
  // sizeof(TW_BITMAPINFOHEADER) bytes, and the second covers the whole bitmap.
  auto page = decodeDib({start, packedDibSize({start, sizeof(TW_BITMAPINFOHEADER)})});
  twHandleUnlock(dib);
  if (page) {
    m_pageView->setPage(toQImage(page->image.view()));
    // Fields are committed for each page, so edits made during a long feeder run apply to the
    // pages that follow.
    commitFields();
    if (folderExists(m_settings.page.naming.folder)) {
      savePageFile(std::move(*page));
    } else {
      setStatus(QString::fromUtf8(kFolderMissingStatus));
    }
  }
  emit pageHandled();
}

// The progress callbacks show the saver's status text and the chosen file name in the window while
// it saves.
void CaptureWindow::savePageFile(DibPage page) {
  PageProgress progress;
  progress.status = [this](const std::string& text) { setStatus(QString::fromStdString(text)); };
  progress.fileName = [this](const std::filesystem::path& name) {
    m_fileName->setText(QString::fromStdString(name.string()));
  };
  const SavedPage saved = savePage(std::move(page), m_settings.page, localTimeNow(), progress);
  m_dpi->setText(QString::fromStdString(saved.page.resolutionText));
  // The output image is converted at most once and shared by the preview and the clipboard.
  if (m_settings.preview || m_settings.clipboard) {  // a full-page copy, only when someone takes it
    const QImage output = toQImage(saved.page.image.view());
    if (m_settings.preview) m_preview->setPage(output);
    if (m_settings.clipboard) copyToClipboard(output);
  }
  if (!saved.error.empty()) {
    // The sheet has gone through the feeder: say so, and keep it shown to be saved by hand.
    setStatus(QString());
    m_prompts->showWarning("エラー", "ページを保存できませんでした。\n" + saved.error);
    return;
  }
  // The counter in the settings is shown after a successful save, limited to int range; the spin
  // box then limits it to its own range. After an error this step is skipped and the field keeps
  // its value.
  m_counter->setValue(int(std::min<std::uint32_t>(m_settings.page.naming.counter, INT32_MAX)));
}

void CaptureWindow::copyToClipboard(const QImage& image) {
  // A null image cannot be placed on the clipboard, so the user is told to pick a smaller output
  // size.
  if (image.isNull()) {
    m_prompts->showWarning("エラー", kClipboardError);
    return;
  }
  QApplication::clipboard()->setImage(image);
}

// The last output name from the read-only field is passed along, so the file manager can select
// that file; when there is nothing to show, nothing starts.
void CaptureWindow::openOutputFolder() {
  commitFields();
  const auto command =
      fileManagerCommand(m_fileName->text().toStdString(), m_settings.page.naming.folder);
  if (command.empty()) return;
  if (auto started = platform::Process::start(command); !started) {
    setStatus(QString::fromStdString(started.error().message));
  }
}

}  // namespace omr::capture::ui
