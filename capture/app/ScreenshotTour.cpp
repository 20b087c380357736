/*
 * Runs one scan in the capture window and saves pictures of it. saveScreenshots fills the window's
 * settings with the tour's own values, selects the test device without its dialog, and starts the
 * scan. waitForScan then blocks in a local event loop until the window signals scanEnded or a
 * minute passes. Only after that are the window and its preview window grabbed into PNG files.
 */
#include "ScreenshotTour.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include "omr/capture/ui/CaptureWindow.h"
#include "omr/capture/ui/PageView.h"

namespace omr::capture::app {
namespace {

constexpr const char* kTestDevice = "test:0";
constexpr int kScanTimeoutMs = 60000;
constexpr int kLongSide800 = 4;
constexpr QSize kWindowSize(960, 720);

// Runs the event loop until the scan has ended (or a minute has passed).
void waitForScan(ui::CaptureWindow& window) {
  QEventLoop loop;
  QObject::connect(&window, &ui::CaptureWindow::scanEnded, &loop, &QEventLoop::quit);
  QTimer::singleShot(kScanTimeoutMs, &loop, &QEventLoop::quit);
  // The loop stops at whichever comes first, the scan's end or the timeout; the later
  // processEvents runs events still queued, so the grabs see the finished window.
  loop.exec();
  QApplication::processEvents();
}

}  // namespace

int saveScreenshots(const QString& folder, const std::filesystem::path& sourceManager) {
  QDir().mkpath(folder);
  const std::filesystem::path pages =
      std::filesystem::path(folder.toStdString()) / "capturex-pages";
  ui::CaptureWindow window(platform::RegistryStore(), sourceManager);
  CaptureSettings settings = window.commitFields();
  settings.page.naming.folder = pages;
  settings.page.naming.prefix = "scan";
  settings.page.outputSizeIndex = kLongSide800;
  settings.preview = true;
  settings.previewRect = {700, 0, 1100, 620};
  // The settings must reach the window before startScan, so the scan saves under `pages` with
  // prefix "scan" and the preview is on.
  window.showSettings(settings);
  std::filesystem::create_directories(pages);
  window.chooseSource(kTestDevice);
  window.setShowSourceDialog(false);
  window.resize(kWindowSize);
  window.show();
  window.startScan();
  waitForScan(window);
  const bool dialog = window.grab().save(QDir(folder).filePath("capturex-dialog.png"));
  const bool preview =
      window.previewWindow()->grab().save(QDir(folder).filePath("capturex-preview.png"));
  window.close();
  // 0 only when both PNGs were saved and the window reports an output file name; otherwise 1.
  return dialog && preview && !window.outputFileName().isEmpty() ? 0 : 1;
}

}  // namespace omr::capture::app
