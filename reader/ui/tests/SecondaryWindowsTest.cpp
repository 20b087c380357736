// The result panel's neighbour windows, offscreen and driven with real keys and clicks: the image
// viewer opened from a question cell and hidden again, and the renaming window's run buttons with
// their messages.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>

#include "omr/reader/DigitalGrid.h"
#include "omr/reader/LocalEngine.h"
#include "omr/reader/RenameImages.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/ui/MainForm.h"
#include "omr/reader/ui/frmDetail.h"
#include "omr/reader/ui/frmDigital.h"
#include "omr/reader/ui/frmImage.h"
#include "omr/reader/ui/frmRename.h"
#include "omr/sheetgen/Generator.h"
#include "omr/testing/TempDir.h"
#include "testing/ScriptedPrompts.h"
#include "ui/tests/WindowTestSupport.h"

using omr::reader::ui::frmDetail;
using omr::reader::ui::frmDigital;
using omr::reader::ui::frmImage;
using omr::reader::ui::frmRename;
using omr::reader::ui::MainForm;
namespace fs = std::filesystem;
namespace setting = omr::reader::setting;

using omr::reader::testing::activate;

class SecondaryWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    m_dir = std::make_unique<omr::testing::TempDir>();
    omr::reader::testing::useUserFoldersIn(*m_dir);
    // The desktop's opener is a stand-in that notes the file it was given.
    const fs::path bin = m_dir->path() / "bin";
    fs::create_directories(bin);
    const fs::path opener = m_dir->write(
        "bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n");
    fs::permissions(opener, fs::perms::owner_all);
    qputenv("PATH", QByteArray::fromStdString(bin.string() + ":" + qgetenv("PATH").toStdString()));
  }

  // Space on a question cell shows the scan around that question, the keyboard stays on the
  // table, Escape hides the viewer; a click does the same, and Shift+→ shows the next red cell.
  void aQuestionCellOpensTheViewerAndEscapeHidesIt() {
    const auto sheet = writeSheet("viewer", {"1=2", "2=", "3=1"});
    omr::reader::testing::ScriptedPrompts prompts;
    MainForm window(omr::reader::createLocalEngine(), &prompts);
    read(window, {sheet.image});
    frmDetail* panel = window.resultPanel();
    QTableWidget* grid = panel->grid();
    activate(panel);
    grid->setCurrentCell(3, 0);
    QTest::keyClick(grid, Qt::Key_Space);
    frmImage* viewer = panel->imageViewer();
    QVERIFY(viewer && viewer->isVisible());
    QVERIFY2(
        viewer->windowTitle().startsWith("画像ﾌｧｲﾙ=" + toQString(sheet.image) + "  画像ｻｲｽﾞ=("),
        qPrintable(viewer->windowTitle()));
    const QPixmap shown = viewer->picShow()->pixmap();
    QVERIFY(!shown.isNull());
    QCOMPARE(viewer->picShow()->size(), shown.size());
    QCOMPARE(QApplication::focusWidget(), grid);
    // The viewer opens in the screen's corner; the panel, with no place of its own stored yet,
    // opens below it, so the table's rows stay in sight.
    QVERIFY2(viewer->frameGeometry().bottom() < panel->frameGeometry().top(),
             qPrintable(QString("viewer bottom %1, panel top %2")
                            .arg(viewer->frameGeometry().bottom())
                            .arg(panel->frameGeometry().top())));
    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(viewer->isHidden());

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualItemRect(grid->item(3, 2)).center());
    QVERIFY(viewer->isVisible());
    // Escape on the viewer itself hides it too.
    QTest::keyClick(viewer, Qt::Key_Escape);
    QVERIFY(viewer->isHidden());

    // The blank question 2 is red: Shift+→ from question 1 goes there and shows it.
    grid->setCurrentCell(3, 0);
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(grid->currentColumn(), 1);
    QVERIFY(viewer->isVisible());
    // Closing the result panel hides the viewer with it.
    window.tables().saved = true;
    panel->close();
    QVERIFY(viewer->isHidden());
  }

  // An upside-down scan is shown turned: its view matches the upright scan's view of the same
  // question, and differs from it when chkRotate turns it once more.
  // A save that makes return images hands them to the renaming window's second run button; with
  // ﾌｧｲﾙ名変換パネル表示 on it opens the window, with it off the window stays closed.
  void aSaveHandsTheReturnImagesToTheRenamingWindow() {
    const auto sheet = writeSheet("returned", {"1=2"});
    omr::reader::testing::ScriptedPrompts prompts;
    MainForm window(omr::reader::createLocalEngine(), &prompts);
    read(window, {sheet.image});
    window.settings().setText(setting::kChkFeedbackValid, "1");
    window.settings().setText(setting::kChkFeedbackRename, "0");
    frmDetail* panel = window.resultPanel();
    const auto save = [&] {
      prompts.saveAnswers.push_back((m_dir->path() / "returned-scores").string());
      QTest::mouseClick(panel->findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
    };
    save();
    QVERIFY(fs::exists(m_dir->path() / "returned-scores-返却" / "returned.jpg"));
    QVERIFY(!panel->renameWindow() || panel->renameWindow()->isHidden());
    QTest::mouseClick(panel->findChild<QPushButton*>("btnFilenameConv"), Qt::LeftButton);
    QVERIFY(panel->renameWindow()->findChild<QPushButton*>("btnRenameFeedbackRun")->isEnabled());
    panel->renameWindow()->hide();

    window.settings().setText(setting::kChkFeedbackRename, "1");
    save();
    QVERIFY(panel->renameWindow()->isVisible());
    window.tables().saved = true;
  }

  // ﾃﾞｼﾞﾀﾙ採点 shows the panel of the run's cut-outs, and Space on a "デn" cell scrolls it to
  // that sheet; a run without cut-outs gets the warning instead.
  void theDigitalPanelOpensFromItsButtonAndItsColumns() {
    const auto first = writeSheet("first", {"1=1"}, false, true);
    const auto second = writeSheet("second", {"1=2"}, false, true);
    omr::reader::testing::ScriptedPrompts prompts;
    const fs::path cutOuts = m_dir->path() / "cut-outs";
    fs::create_directories(cutOuts);
    prompts.folderAnswers = {cutOuts.string()};
    MainForm window(omr::reader::createLocalEngine(), &prompts);
    read(window, {first.image, second.image});
    frmDetail* panel = window.resultPanel();
    frmDigital* digital = panel->digitalPanel();
    QVERIFY(digital->isHidden());
    QTest::mouseClick(panel->findChild<QPushButton*>("btnDigital"), Qt::LeftButton);
    QVERIFY(digital->isVisible());
    QVERIFY(digital->areaList()->count() > 0);
    digital->hide();

    QTableWidget* grid = panel->grid();
    const int column = columnHeaded(grid, "デ1");
    QVERIFY(column >= 0);
    activate(panel);
    grid->setCurrentCell(4, column);  // the second sheet
    QTest::keyClick(grid, Qt::Key_Space);
    QVERIFY(digital->isVisible());
    QCOMPARE(digital->areaList()->currentIndex(), 0);
    QVERIFY(!panel->imageViewer() ||
            panel->imageViewer()->isHidden());  // a digital cell has no ovals to show
    window.tables().saved = true;

    const auto plain = writeSheet("plain", {"1=1"});
    MainForm other(omr::reader::createLocalEngine(), &prompts);
    read(other, {plain.image});
    prompts.messages.clear();
    QTest::mouseClick(other.resultPanel()->findChild<QPushButton*>("btnDigital"), Qt::LeftButton);
    QCOMPARE(prompts.messageTexts(),
             std::vector<std::string>{std::string(omr::reader::kNoCutOutsWarning)});
    QVERIFY(other.resultPanel()->digitalPanel()->isHidden());
    other.tables().saved = true;
  }

  void anUpsideDownSheetIsShownUpright() {
    const auto upright = writeSheet("upright", {"1=2", "2=4", "3=1"});
    const auto turned = writeSheet("turned", {"1=2", "2=4", "3=1"}, true);
    omr::reader::testing::ScriptedPrompts prompts;
    MainForm window(omr::reader::createLocalEngine(), &prompts);
    read(window, {upright.image, turned.image});
    QCOMPARE(window.tables().grid.text(5, 2), std::string("4"));  // read despite the turn
    frmDetail* panel = window.resultPanel();
    const QImage uprightView = viewOf(panel, 3, 1);
    const QImage turnedView = viewOf(panel, 4, 1);
    QCOMPARE(turnedView.size(), uprightView.size());
    window.settings().setText(setting::kChkRotate, "1");
    const QImage turnedAgain = viewOf(panel, 4, 1);
    const double same = meanDifference(uprightView, turnedView);
    const double different = meanDifference(uprightView, turnedAgain);
    QVERIFY2(same * 3 < different, qPrintable(QString("%1 vs %2").arg(same).arg(different)));
    window.tables().saved = true;
  }

  void anUnreadableSheetOnlyTellsTheStatusLine() {
    const fs::path broken = m_dir->write("broken.jpg", "not a picture");
    const auto sheet = writeSheet("fine", {"1=1"});
    omr::reader::testing::ScriptedPrompts prompts;
    MainForm window(omr::reader::createLocalEngine(), &prompts);
    read(window, {broken, sheet.image});
    frmDetail* panel = window.resultPanel();
    activate(panel);
    panel->grid()->setCurrentCell(3, 0);
    QTest::keyClick(panel->grid(), Qt::Key_Space);
    QVERIFY(!prompts.resultPanelStatus.empty());
    QCOMPARE(prompts.resultPanelStatus.back(), "表示できません：" + broken.string());
    QVERIFY(!panel->imageViewer() || panel->imageViewer()->isHidden());
    window.tables().saved = true;
  }

  // ﾌｧｲﾙ名変換 opens the renaming window; its run button tells a missing pattern and a bad
  // column, stops quietly when no folder is chosen, and else copies the scans and opens the log
  // with the desktop's program.
  void theRenamingWindowRunsAndTellsWhatIsWrong() {
    const auto sheet = writeSheet("pupil", {"1=3", "2=1"});
    omr::reader::testing::ScriptedPrompts prompts;
    MainForm window(omr::reader::createLocalEngine(), &prompts);
    read(window, {sheet.image});
    frmDetail* panel = window.resultPanel();
    QTest::mouseClick(panel->findChild<QPushButton*>("btnFilenameConv"), Qt::LeftButton);
    frmRename* rename = panel->renameWindow();
    QVERIFY(rename && rename->isVisible());
    QCOMPARE(rename->windowTitle(), QString("画像ファイル名の一括変換"));
    auto* run = rename->findChild<QPushButton*>("btnRenameRun");
    QVERIFY(!rename->findChild<QPushButton*>("btnRenameFeedbackRun")
                 ->isEnabled());  // no return images yet

    const auto messagesAfterClick = [&] {
      prompts.messages.clear();
      QTest::mouseClick(run, Qt::LeftButton);
      return prompts.messageTexts();
    };
    QCOMPARE(messagesAfterClick(),
             std::vector<std::string>{std::string(omr::reader::kNoPatternMessage)});

    QTest::keyClicks(rename->findChild<QLineEdit*>("txtPattern"), "1,99");
    const fs::path out = m_dir->path() / "renamed";
    fs::create_directories(out);
    prompts.folderAnswers = {std::nullopt};  // cancelled
    QVERIFY(messagesAfterClick().empty());
    prompts.folderAnswers = {out.string()};
    QCOMPARE(messagesAfterClick(),
             std::vector<std::string>{std::string(omr::reader::kRenameErrorMessage)});

    auto* pattern = rename->findChild<QLineEdit*>("txtPattern");
    pattern->clear();
    QTest::keyClicks(pattern, "1,-,0");
    QTest::keyClicks(rename->findChild<QLineEdit*>("txtPrefix"), "p");
    prompts.folderAnswers = {out.string()};
    QVERIFY(messagesAfterClick().empty());
    QVERIFY(fs::exists(out / "p3-pupil.jpg"));
    const fs::path log = m_dir->path() / "Documents" / "ovalyn" / "log.txt";
    QTRY_COMPARE(omr::testing::TempDir::read(m_dir->path() / "bin" / "opened"), log.string());

    // キャンセル closes the window; it opens again with empty boxes.
    QTest::mouseClick(rename->findChild<QPushButton*>("btnRenameCancel"), Qt::LeftButton);
    QVERIFY(rename->isHidden());
    QTest::mouseClick(panel->findChild<QPushButton*>("btnFilenameConv"), Qt::LeftButton);
    QVERIFY(rename->isVisible());
    QCOMPARE(pattern->text(), QString());
    window.tables().saved = true;
  }

 private:
  static QString toQString(const fs::path& path) { return QString::fromStdString(path.string()); }

  static int columnHeaded(const QTableWidget* grid, const QString& head) {
    for (int col = 0; col < grid->columnCount(); ++col) {
      if (grid->horizontalHeaderItem(col) && grid->horizontalHeaderItem(col)->text() == head)
        return col;
    }
    return -1;
  }

  omr::sheetgen::WrittenFiles writeSheet(const std::string& name, std::vector<std::string> answers,
                                         bool upsideDown = false, bool imageAreas = false) {
    omr::sheetgen::GeneratorOptions options;
    options.sheet.imageAreas = imageAreas;
    options.sheet.questions = 4;
    options.sheet.choices = 4;
    options.answers = std::move(answers);
    options.scan.upsideDown = upsideDown;
    options.outDir = m_dir->path();
    options.name = name;
    auto files = omr::sheetgen::writeSheetFiles(options);
    if (!files.ok()) qFatal("sheetgen failed");
    return *files;
  }

  // Reads `images` with the layout beside the first sheetgen scan; unreadable scans are skipped.
  static void read(MainForm& window, const std::vector<fs::path>& images) {
    fs::path layout;
    std::string list;
    for (const fs::path& image : images) {
      if (fs::exists(fs::path(image).replace_extension(".ini")))
        layout = fs::path(image).replace_extension(".ini");
      list += image.string() + "\r\n";
    }
    window.settings().setText(setting::kIniFile, layout.string());
    window.settings().setText(setting::kTxtSource, list);
    window.cmdConvert_Click();
    QVERIFY(window.resultPanel()->isVisible());
  }

  // The viewer's picture of the cell at table row `row`, column `col` (0-based, as the widget
  // counts).
  static QImage viewOf(frmDetail* panel, int row, int col) {
    QTableWidget* grid = panel->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualItemRect(grid->item(row, col)).center());
    if (!panel->imageViewer()) return {};
    return panel->imageViewer()->picShow()->pixmap().toImage().convertToFormat(
        QImage::Format_Grayscale8);
  }

  static double meanDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 1e9;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x)
        sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    }
    return sum / (a.width() * a.height());
  }

  std::unique_ptr<omr::testing::TempDir> m_dir;
};

QTEST_MAIN(SecondaryWindowsTest)
#include "SecondaryWindowsTest.moc"
