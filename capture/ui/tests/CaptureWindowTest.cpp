// The capture window driven as a user drives it, with the real source manager's folder feeder.

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <cstdlib>

#include "omr/capture/ui/CaptureWindow.h"
#include "omr/capture/ui/PageView.h"
#include "omr/imaging/Encode.h"
#include "omr/testing/TempDir.h"

using namespace omr::capture;
using namespace omr::capture::ui;
namespace fs = std::filesystem;

namespace {

// Answers questions from a script and records what was shown.
class ScriptedPrompts : public CapturePrompts {
 public:
  // Records the question and returns the scripted answer, so a test sets answer before each
  // startScan.
  bool askYesNo(const std::string& text) override {
    questions.push_back(text);
    return answer;
  }
  void showWarning(const std::string& title, const std::string& text) override {
    warnings.push_back(title + ": " + text);
  }
  bool answer = true;
  std::vector<std::string> questions;
  std::vector<std::string> warnings;
};

// Upper bound in milliseconds for one scan session to end; the waits return as soon as scanEnded
// arrives.
constexpr int kScanWaitMs = 60000;

}  // namespace

// QtTest runs every slot on this one instance with init and cleanup around each, so per-test state
// is rebuilt in init.
class CaptureWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void startScanWithoutScannerSaysSoOnTheStatusBar();
  void threeSheetsBecomeThreeNumberedFiles();
  void aMissingFolderIsCreatedOnlyWhenTheUserAgrees();
  void aPageThatCannotBeWrittenIsShownAndTold();
  void cancelInTheScannerDialogClosesTheSession();
  void fieldsFollowTheirSwitchesTheResetsAndAreStoredOnClose();

 private:
  std::unique_ptr<CaptureWindow> makeWindow(const fs::path& manager = SOURCE_MANAGER);
  void addSheet(const std::string& name, int width);
  bool scanAndWait(CaptureWindow& window);

  std::unique_ptr<omr::testing::TempDir> m_dir;
  ScriptedPrompts m_prompts;
  fs::path m_feeder;
  fs::path m_output;
};

void CaptureWindowTest::init() {
  m_dir = std::make_unique<omr::testing::TempDir>();
  // Cleared each time because the same prompts object serves every test.
  m_prompts = ScriptedPrompts{};
  m_feeder = m_dir->path() / "feeder";
  m_output = m_dir->path() / "out";
  fs::create_directories(m_feeder);
  fs::create_directories(m_output);
  // The registry file, the folder feeder's sheets and HOME all lie inside the temporary folder, so
  // no test reads or leaves state outside it.
  qputenv("OMR_REGISTRY_FILE", QByteArray::fromStdString((m_dir->path() / "registry").string()));
  qputenv("OMR_TWAIN_FOLDER", QByteArray::fromStdString(m_feeder.string()));
  qputenv("HOME", QByteArray::fromStdString(m_dir->path().string()));
}

// Deleting the TempDir removes the folder and everything a test wrote there.
void CaptureWindowTest::cleanup() { m_dir.reset(); }

// Starts from whatever fields the window shows, then points output at m_output with prefix "scan".
// The source dialog is off so a scan runs without user input. The default manager path comes from
// the SOURCE_MANAGER build definition.
std::unique_ptr<CaptureWindow> CaptureWindowTest::makeWindow(const fs::path& manager) {
  auto window = std::make_unique<CaptureWindow>(
      omr::platform::RegistryStore(m_dir->path() / "registry"), manager, Diagnostics{}, &m_prompts);
  CaptureSettings settings = window->commitFields();
  settings.page.naming.folder = m_output;
  settings.page.naming.prefix = "scan";
  window->showSettings(settings);
  window->setShowSourceDialog(false);
  return window;
}

void CaptureWindowTest::addSheet(const std::string& name, int width) {
  // A width×10 sheet filled with 230, written at 200 dpi, which is what resolutionText reports
  // after a scan.
  omr::imaging::RgbImage image(width, 10, 230);
  QVERIFY(omr::imaging::writePng(m_feeder / name, image.view(), 200, 200).ok());
}

bool CaptureWindowTest::scanAndWait(CaptureWindow& window) {
  // The spy exists before startScan, so an end signalled during the call is counted; only
  // otherwise does it wait.
  QSignalSpy ended(&window, &CaptureWindow::scanEnded);
  window.startScan();
  return ended.count() > 0 || ended.wait(kScanWaitMs);
}

void CaptureWindowTest::startScanWithoutScannerSaysSoOnTheStatusBar() {
  // This manager path does not exist, so no scanner is found, and only the status bar reports it.
  auto window = makeWindow(m_dir->path() / "no-manager.so");
  window->startScan();
  QCOMPARE(window->statusText(), QString::fromUtf8(kNoScannerStatus));
  QVERIFY(m_prompts.questions.empty());
  QVERIFY(m_prompts.warnings.empty());
}

void CaptureWindowTest::threeSheetsBecomeThreeNumberedFiles() {
  addSheet("a.png", 21);
  addSheet("b.png", 22);
  addSheet("c.png", 23);
  auto window = makeWindow();
  QVERIFY(scanAndWait(*window));
  // Three sheets become numbers 0001 to 0003 in JPEG, and the counter is left at the next number,
  // 4.
  for (const char* name : {"scan0001.jpg", "scan0002.jpg", "scan0003.jpg"}) {
    QVERIFY2(fs::exists(m_output / name), name);
  }
  QCOMPARE(window->outputFileName(), QString::fromStdString((m_output / "scan0003.jpg").string()));
  QCOMPARE(window->resolutionText(), QStringLiteral("200dpi"));
  QCOMPARE(window->commitFields().page.naming.counter, 4u);
  QCOMPARE(window->statusText(), QString::fromUtf8(kStatusWritten));
  QVERIFY(!window->scanning());
}

void CaptureWindowTest::aMissingFolderIsCreatedOnlyWhenTheUserAgrees() {
  addSheet("a.png", 21);
  auto window = makeWindow();
  CaptureSettings settings = window->commitFields();
  settings.page.naming.folder = m_dir->path() / "new";
  window->showSettings(settings);

  // Refusing leaves the folder uncreated and no scan running. Agreeing on the next start creates
  // it and writes the first page there.
  m_prompts.answer = false;
  window->startScan();
  QCOMPARE(m_prompts.questions.size(), std::size_t(1));
  QCOMPARE(m_prompts.questions[0], std::string(kFolderMissingQuestion));
  QVERIFY(!fs::exists(m_dir->path() / "new"));
  QVERIFY(!window->scanning());

  m_prompts.answer = true;
  QVERIFY(scanAndWait(*window));
  QVERIFY(fs::exists(m_dir->path() / "new" / "scan0001.jpg"));
}

void CaptureWindowTest::aPageThatCannotBeWrittenIsShownAndTold() {
  addSheet("a.png", 21);
  auto window = makeWindow();
  CaptureSettings settings = window->commitFields();
  settings.page.naming.folder = "/proc";  // a folder nobody can write to, root included
  window->showSettings(settings);
  QVERIFY(scanAndWait(*window));
  // Writing into /proc fails, so exactly one warning names the file. The counter stays at 1
  // because nothing was written, yet the page is still shown.
  QCOMPARE(m_prompts.warnings.size(), std::size_t(1));
  QVERIFY2(m_prompts.warnings[0].find("/proc/scan0001.jpg") != std::string::npos,
           m_prompts.warnings[0].c_str());
  QCOMPARE(window->commitFields().page.naming.counter, 1u);
  QVERIFY(!window->findChild<PageView*>()->page().isNull());
}

void CaptureWindowTest::cancelInTheScannerDialogClosesTheSession() {
  addSheet("a.png", 21);
  auto window = makeWindow();
  window->setShowSourceDialog(true);
  window->show();
  QSignalSpy ended(window.get(), &CaptureWindow::scanEnded);
  window->startScan();
  QDialog* dialog = nullptr;
  // Polls the top-level widgets until a visible dialog appears, keeping the last one found.
  QTRY_VERIFY_WITH_TIMEOUT(
      [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          if (auto* found = qobject_cast<QDialog*>(widget); found && found->isVisible()) {
            dialog = found;
          }
        }
        return dialog != nullptr;
      }(),
      kScanWaitMs);
  // Rejecting stands for the user's Cancel; the session must end without writing a page.
  dialog->reject();
  QVERIFY(ended.count() > 0 || ended.wait(kScanWaitMs));
  QVERIFY(!window->scanning());
  QVERIFY(!fs::exists(m_output / "scan0001.jpg"));
}

void CaptureWindowTest::fieldsFollowTheirSwitchesTheResetsAndAreStoredOnClose() {
  auto window = makeWindow();
  window->show();
  CaptureSettings settings = window->commitFields();
  // With the counter off, the counter and step fields are disabled, and PNG hides the JPEG quality
  // field.
  settings.page.naming.useCounter = false;
  settings.page.naming.format = PageFormat::Png;
  settings.page.naming.counter = 42;
  settings.page.outputSizeIndex = 5;
  settings.page.retouch[7] = {true, 200};
  window->showSettings(settings);
  auto* counter = window->findChild<QSpinBox*>(QStringLiteral("counter"));
  QVERIFY(!counter->isEnabled());
  QVERIFY(!window->findChild<QSpinBox*>(QStringLiteral("step"))->isEnabled());
  QVERIFY(!window->findChild<QSpinBox*>(QStringLiteral("quality"))->isVisible());

  // Resetting naming turns the counter back on at 1 and shows quality again, but leaves output
  // size and retouch alone.
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("resetNaming")), Qt::LeftButton);
  QVERIFY(counter->isEnabled());
  QVERIFY(window->findChild<QSpinBox*>(QStringLiteral("quality"))->isVisible());
  QCOMPARE(window->commitFields().page.naming.counter, 1u);
  QCOMPARE(window->commitFields().page.outputSizeIndex, 5);
  QVERIFY(window->commitFields().page.retouch[7].on);

  // Only the retouch reset restores output size index 0 and the default retouch settings.
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("resetRetouch")),
                    Qt::LeftButton);
  QCOMPARE(window->commitFields().page.outputSizeIndex, 0);
  QCOMPARE(window->commitFields().page.retouch, RetouchSettings{});

  // The typed value must reach the registry on close; a fresh store on the same file reads it back
  // as "77".
  counter->setValue(77);
  window->close();
  const auto stored = omr::platform::RegistryStore(m_dir->path() / "registry")
                          .read(omr::platform::Hive::CurrentUser, kSettingsKey, "counter");
  QCOMPARE(stored.value_or(""), std::string("77"));
}

QTEST_MAIN(CaptureWindowTest)
#include "CaptureWindowTest.moc"
