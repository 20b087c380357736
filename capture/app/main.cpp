// capturex: scans pages through the scanner source manager into numbered image files.
//
//   capturex                       the main window
//   capturex --debug N             outcome texts of the scanner session on standard error
//                                  (N = 1 outcomes, 2 details; 0, the default, says nothing)
//   capturex --screenshots DIR     scans one page from SANE's "test" device and saves PNG pictures
//                                  of the window (capturex-dialog.png) and the preview window
//                                  (capturex-preview.png) into DIR

#include <QApplication>
#include <cstdio>

#include "ScreenshotTour.h"
#include "omr/capture/ui/CaptureWindow.h"
#include "omr/platform/QtTranslations.h"
#include "omr/twain/SourceManagerPath.h"

namespace {

omr::capture::Diagnostics diagnosticsFrom(const QStringList& args) {
  const qsizetype at = args.indexOf(QStringLiteral("--debug"));
  if (at < 0 || at + 1 >= args.size()) return {};
  return omr::capture::Diagnostics(args[at + 1].toInt(), [](const std::string& text) {
    std::fprintf(stderr, "capturex: %s\n", text.c_str());
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("capturex"));
  omr::platform::installQtTranslations(app);
  const QStringList args = QApplication::arguments();
  // A missing manager is found out when a scan starts, as the window expects.
  auto manager = omr::twain::findSourceManager(kSourceManagerLibrary);
  const std::filesystem::path managerFile = manager ? *manager : kSourceManagerLibrary;

  const qsizetype shots = args.indexOf(QStringLiteral("--screenshots"));
  if (shots >= 0) {
    if (shots + 1 >= args.size()) return 2;
    return omr::capture::app::saveScreenshots(args[shots + 1], managerFile);
  }
  omr::capture::ui::CaptureWindow window(omr::platform::RegistryStore(), managerFile,
                                         diagnosticsFrom(args));
  window.show();
  return QApplication::exec();
}
