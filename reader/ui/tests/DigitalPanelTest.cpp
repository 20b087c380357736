// The digital scoring panel, offscreen and driven with real keys and clicks: a two-sided run's
// areas and cut-out names, scores typed with Enter landing in the result table, a sheet without
// a cut-out, pictures decoded only for the rows in view, and closing that only hides.

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include "digital/tests/DigitalRun.h"
#include "omr/reader/DigitalGrid.h"
#include "omr/reader/ui/CutOutPictures.h"
#include "omr/reader/ui/frmDigital.h"
#include "testing/ScriptedPrompts.h"

using omr::reader::testing::DigitalRun;
using omr::reader::testing::ScriptedPrompts;
using omr::reader::ui::frmDigital;

namespace {

constexpr QSize kCutOutSize{240, 60};

void writeCutOut(const DigitalRun& run, const std::string& name, QSize size = kCutOutSize) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QVERIFY(picture.save(QString::fromStdString((run.folder / name).string()), "JPG"));
}

QString cellText(const QTableView* grid, int row, int col) {
  return grid->model()->index(row - 1, col).data().toString();
}

// A key pressed on the grid and let go in whatever has the focus then, as a hand does it.
void pressAndRelease(QTableView* grid, Qt::Key key) {
  QTest::keyPress(grid, key);
  QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : grid, key);
}

}  // namespace

class DigitalPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void aTwoSidedRunListsItsAreasBySideAndNamesBackCutOutsAfterTheBackScans() {
    DigitalRun run(2, true, {"1", "デ1", "デ2", "デ3"}, {"デ1  (表)", "デ2  (表)", "デ3  (裏)"}, 2);
    const QSize backSize{200, 50};  // the back's area is smaller
    for (const char* name : {"s1_000.jpg", "s3_000.jpg"}) writeCutOut(run, name);
    for (const char* name : {"s2_000.jpg", "s4_000.jpg"}) writeCutOut(run, name, backSize);
    ScriptedPrompts prompts;
    frmDigital panel(run.tables, run.run, prompts);
    panel.initGrid(run.run.cutOutFolder);
    QVERIFY(panel.showPanel());
    QComboBox* areas = panel.areaList();
    QCOMPARE(areas->count(), 3);
    QCOMPARE(areas->itemText(0), QString("デ1  (表)"));
    QCOMPARE(areas->itemText(2), QString("デ3  (裏)"));

    areas->setCurrentIndex(2);
    emit areas->activated(2);
    QTableView* grid = panel.grid();
    QCOMPARE(cellText(grid, 1, 0), QString("s2_000.jpg"));
    QCOMPARE(cellText(grid, 2, 0), QString("s4_000.jpg"));
    QCOMPARE(grid->columnWidth(1), backSize.width());
    QCOMPARE(grid->verticalHeader()->defaultSectionSize(), backSize.height());
    QCOMPARE(panel.windowTitle(), QString("デジタル採点"));

    // Back to the front and again to the back: every picture was decoded once.
    panel.grab();
    panel.ShowGrid(0);
    panel.grab();
    panel.ShowGrid(2);
    panel.grab();
    QCOMPARE(panel.pictures().decodedCount(), 4);
  }

  void scoresTypedWithEnterMoveDownAndLandInTheResultTable() {
    DigitalRun run(3, false, {"1", "デ1"}, {"デ1"});
    for (int k = 1; k <= 3; ++k) writeCutOut(run, "s" + std::to_string(k) + "_000.jpg");
    ScriptedPrompts prompts;
    frmDigital panel(run.tables, run.run, prompts);
    int written = 0;
    panel.setScoresWritten([&] { ++written; });
    panel.initGrid(run.run.cutOutFolder);
    QVERIFY(panel.showPanel());
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    QTableView* grid = panel.grid();
    QLineEdit* editor = panel.editor();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 2));

    pressAndRelease(grid, Qt::Key_Return);  // opens the editor; its own release stores nothing
    QVERIFY(editor->isVisible());
    QVERIFY(editor->hasFocus());
    QCOMPARE(written, 0);

    editor->insert("８");  // typed through an input method
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(run.tableCell(1, 2), std::string("8"));  // half-width, in the デ1 column
    QCOMPARE(grid->currentIndex().row(), 1);
    QVERIFY(editor->isVisible());  // open again on the next sheet
    QTest::keyClicks(editor, "10");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "6");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(run.tableCell(2, 2), std::string("10"));
    QCOMPARE(run.tableCell(3, 2), std::string("6"));
    QCOMPARE(grid->currentIndex().row(), 2);  // the last sheet: the cursor stays
    QVERIFY(!editor->isVisible());
    QCOMPARE(written, 3);
    QCOMPARE(cellText(grid, 2, 2), QString("10"));

    // A digit on the grid opens the editor holding it; Escape drops it.
    QTest::keyClick(grid, Qt::Key_5);
    QCOMPARE(editor->text(), QString("5"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    QCOMPARE(run.tableCell(3, 2), std::string("6"));
  }

  // A right click on a score asks for several; a click on a name opens that sheet's scan.
  void clicksOnAScoreAndOnANameReachTheDialogAndTheScan() {
    DigitalRun run(4, false, {"デ1"}, {"デ1"});
    for (int k = 1; k <= 4; ++k) writeCutOut(run, "s" + std::to_string(k) + "_000.jpg");
    ScriptedPrompts prompts;
    prompts.textAnswers = {"9,8,7,6"};
    frmDigital panel(run.tables, run.run, prompts);
    std::vector<std::string> opened;
    panel.setScanOpener([&](const std::string& scan) { opened.push_back(scan); });
    panel.initGrid(run.run.cutOutFolder);
    QVERIFY(panel.showPanel());
    QTableView* grid = panel.grid();
    const auto centreOf = [&](int row, int col) { return grid->visualRect(grid->model()->index(row - 1, col)).center(); };
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, centreOf(2, 2));
    QCOMPARE(run.tableCell(1, 1), std::string());
    QCOMPARE(run.tableCell(2, 1), std::string("9"));
    QCOMPARE(run.tableCell(4, 1), std::string("7"));  // the fourth piece had no row
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(3, 0));
    QCOMPARE(opened, std::vector<std::string>{"/scans/s3.jpg"});
  }

  // A sheet in the middle without a cut-out keeps its row and the sheets after it, and its score.
  void aSheetWithoutCutOutKeepsItsRowAndScore() {
    DigitalRun run(3, false, {"デ1"}, {"デ1"});
    writeCutOut(run, "s1_000.jpg");
    writeCutOut(run, "s3_000.jpg");
    run.setTableCell(2, 1, "4");
    ScriptedPrompts prompts;
    frmDigital panel(run.tables, run.run, prompts);
    panel.initGrid(run.run.cutOutFolder);
    QVERIFY(panel.showPanel());
    QTableView* grid = panel.grid();
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(cellText(grid, 2, 1), QString("画像なし"));
    QCOMPARE(cellText(grid, 2, 2), QString("4"));
    QCOMPARE(cellText(grid, 3, 0), QString("s3_000.jpg"));
    QVERIFY(!grid->model()->index(2, 1).data(Qt::DecorationRole).isNull());
  }

  // Two hundred sheets: only the rows in view are decoded, each picture once; the wheel and a
  // click in a デn column scroll.
  void aLargeClassDecodesOnlyTheRowsInView() {
    DigitalRun run(200, false, {"デ1"}, {"デ1"});
    for (int k = 1; k <= 200; ++k) writeCutOut(run, "s" + std::to_string(k) + "_000.jpg");
    ScriptedPrompts prompts;
    frmDigital panel(run.tables, run.run, prompts);
    panel.initGrid(run.run.cutOutFolder);
    QVERIFY(panel.showPanel());
    panel.grab();  // paints what is in view
    const int onScreen = panel.pictures().decodedCount();
    QVERIFY(onScreen > 0);
    QVERIFY(onScreen < 40);

    QScrollBar* bar = panel.grid()->verticalScrollBar();
    QWheelEvent down({10, 10}, {10, 10}, {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel.grid()->viewport(), &down);
    QCOMPARE(bar->value(), 1);
    panel.grab();  // paints what is in view
    QCOMPARE(panel.pictures().decodedCount(), onScreen + 1);  // one new row, nothing decoded twice

    panel.ScrollGrid(omr::reader::kAggregationRow + 150, 1);
    QCOMPARE(bar->value(), 149);
    QCOMPARE(panel.model().markedRow(), 150);
    const QColor red = panel.grid()->model()->index(149, 0).data(Qt::ForegroundRole).value<QColor>();
    QCOMPARE(red, QColor(Qt::red));
  }

  void closingHidesAndARunWithoutCutOutsWarns() {
    DigitalRun run(1, false, {"1"}, {});
    ScriptedPrompts prompts;
    frmDigital panel(run.tables, run.run, prompts);
    panel.initGrid("");
    QVERIFY(!panel.showPanel());
    QCOMPARE(prompts.messages.back().text, std::string("デジタル採点の対象となる切り出し画像が作成されておりません。"));
    QCOMPARE(prompts.messages.back().icon, omr::reader::MessageIcon::Warning);

    run.run.digitalComboEntries = {"デ1"};
    QVERIFY(panel.showPanel());
    panel.close();
    QVERIFY(!panel.isVisible());
    QCOMPARE(panel.areaList()->count(), 1);  // kept for the next showing
  }
};

QTEST_MAIN(DigitalPanelTest)
#include "DigitalPanelTest.moc"
