// The manager's windows, through the built library as a Qt program loads it: the scanner dialog
// shown on enable starts the scan or asks the program to close; the source chooser sets the
// default source.

#include <gtest/gtest.h>
#include <dlfcn.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QTimer>

#include "TwainTestSupport.h"
#include "omr/testing/TempDir.h"
#include "omr/twain/SourceManagerPath.h"

namespace omr::twain {
namespace {

using testing::Program;
using testing::ScopedEnv;

class ScannerDialogTest : public ::testing::Test {
 protected:
  // Both folder sources read the same two sheets, 10 and 20 pixels wide, so the widths show how
  // many sheets a scan took.
  ScannerDialogTest()
      : m_registry("OMR_REGISTRY_FILE", (m_dir / "registry").string()),
        m_feeder("OMR_TWAIN_FOLDER", (m_dir / "feeder").string()),
        m_flatbed("OMR_TWAIN_FLATBED_FOLDER", (m_dir / "feeder").string()) {
    testing::useSaneTestBackendOnly();
    std::filesystem::create_directories(m_dir / "feeder");
    testing::writeSheet(m_dir / "feeder" / "1.png", 10);
    testing::writeSheet(m_dir / "feeder" / "2.png", 20);
  }

  // Loads the built manager library and reaches it only through its exported entry, as a program
  // would. A failed lookup or load stops the test here.
  void SetUp() override {
    const auto path = findSourceManager(kSourceManagerLibrary);
    ASSERT_TRUE(path) << path.error().message;
    m_library = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_library, nullptr) << dlerror();
    m_program = std::make_unique<Program>(
        reinterpret_cast<DSMENTRYPROC>(dlsym(m_library, kSourceManagerEntryName)));
    ASSERT_EQ(m_program->openManager(), TWRC_SUCCESS);
  }

  // Winds down whatever state the test reached and ignores refusals for steps that do not apply.
  // The Program holds the library's entry point, so it is destroyed before dlclose unloads that
  // code.
  void TearDown() override {
    if (m_program) {
      (void)m_program->disable();
      (void)m_program->closeSource();
      (void)m_program->closeManager();
    }
    m_program.reset();
    if (m_library != nullptr) dlclose(m_library);
  }

  // The first visible top-level QDialog, or null once the source has closed its dialog.
  static QDialog* shownDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(widget);
      if (dialog != nullptr && dialog->isVisible()) return dialog;
    }
    return nullptr;
  }

  // Finds a push button by its exact label; null when none matches.
  static QPushButton* button(QDialog* dialog, const QString& text) {
    for (QPushButton* candidate : dialog->findChildren<QPushButton*>()) {
      if (candidate->text() == text) return candidate;
    }
    return nullptr;
  }

  omr::testing::TempDir m_dir;
  ScopedEnv m_registry;
  ScopedEnv m_feeder;
  ScopedEnv m_flatbed;
  void* m_library = nullptr;
  std::unique_ptr<Program> m_program;
};

// enable(1) asks for the user interface, so the dialog is shown instead of a scan starting at
// once. Picking the second entry of the second list selects the feeder, and the scan then delivers
// both sheets in name order.
TEST_F(ScannerDialogTest, ScanInTheDialogStartsTheFeederBatch) {
  ASSERT_EQ(m_program->openSource("Folder feeder"), TWRC_SUCCESS);
  ASSERT_EQ(m_program->enable(1), TWRC_SUCCESS);
  QDialog* dialog = shownDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("スキャナ設定"));
  const QList<QComboBox*> combos = dialog->findChildren<QComboBox*>();
  ASSERT_EQ(combos.size(), 2);
  EXPECT_EQ(combos[0]->currentText(), QString::fromUtf8("カラー"));
  ASSERT_EQ(combos[1]->count(), 2);  // flatbed and feeder
  combos[1]->setCurrentIndex(1);
  QPushButton* scan = button(dialog, QString::fromUtf8("スキャン"));
  ASSERT_NE(scan, nullptr);
  scan->click();

  ASSERT_EQ(m_program->nextEvent(), MSG_XFERREADY);
  EXPECT_EQ(testing::widthsOf(m_program->transferAll()), (std::vector<int>{10, 20}));
}

// Cancel does not end the session by itself: the program receives MSG_CLOSEDSREQ and must still
// disable and close the source.
TEST_F(ScannerDialogTest, CancelInTheDialogAsksTheProgramToClose) {
  ASSERT_EQ(m_program->openSource("Folder flatbed"), TWRC_SUCCESS);
  ASSERT_EQ(m_program->enable(1), TWRC_SUCCESS);
  QDialog* dialog = shownDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChildren<QComboBox*>()[1]->count(), 1);  // no feeder to choose
  button(dialog, QString::fromUtf8("キャンセル"))->click();
  EXPECT_EQ(m_program->nextEvent(), MSG_CLOSEDSREQ);
  EXPECT_EQ(m_program->disable(), TWRC_SUCCESS);
  EXPECT_EQ(m_program->closeSource(), TWRC_SUCCESS);
}

TEST_F(ScannerDialogTest, DisablingClosesTheDialogWithoutAnEvent) {
  ASSERT_EQ(m_program->openSource("Folder feeder"), TWRC_SUCCESS);
  ASSERT_EQ(m_program->enable(1), TWRC_SUCCESS);
  ASSERT_NE(shownDialog(), nullptr);
  EXPECT_EQ(m_program->disable(), TWRC_SUCCESS);
  // Gives Qt the chance to hide the dialog before it is looked for again.
  QApplication::processEvents();
  EXPECT_EQ(shownDialog(), nullptr);
}

TEST_F(ScannerDialogTest, TheSourceChosenInTheListBecomesTheDefault) {
  // A zero-delay timer fires only once an event loop runs, which here is inside the chooser that
  // MSG_USERSELECT opens. It types the source's name there and accepts.
  QTimer::singleShot(0, [] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* input = qobject_cast<QInputDialog*>(widget)) {
        input->setTextValue("Folder flatbed");
        input->accept();
      }
    }
  });
  TW_IDENTITY chosen{};
  ASSERT_EQ(m_program->toManager(DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen), TWRC_SUCCESS);
  EXPECT_STREQ(chosen.ProductName, "Folder flatbed");
  TW_IDENTITY fallback{};
  // The choice is kept in the registry file, so MSG_GETDEFAULT reports it afterwards.
  ASSERT_EQ(m_program->toManager(DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &fallback), TWRC_SUCCESS);
  EXPECT_STREQ(fallback.ProductName, "Folder flatbed");
}

}  // namespace
}  // namespace omr::twain

// The offscreen platform lets dialogs be created without a display. QApplication must exist before
// any test shows a window.
int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
