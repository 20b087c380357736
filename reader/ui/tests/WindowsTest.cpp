// The reading program's windows, offscreen: the main window's size rule, and a run whose result
// panel shows the readings with their colours.

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QTableWidget>
#include <QtTest>

#include <cstdlib>

#include "omr/reader/LocalEngine.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/ui/MainForm.h"
#include "omr/reader/ui/QtPrompts.h"
#include "omr/platform/QtTranslations.h"
#include "omr/reader/ui/frmDetail.h"
#include "omr/reader/ui/frmSettings.h"
#include <QPushButton>
#include <QLineEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include "omr/sheetgen/Generator.h"
#include "omr/testing/TempDir.h"
#include "testing/ScriptedPrompts.h"
#include "ui/tests/WindowTestSupport.h"

using omr::reader::ui::MainForm;

using omr::reader::testing::activate;

class WindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    m_dir = std::make_unique<omr::testing::TempDir>();
    omr::reader::testing::useUserFoldersIn(*m_dir);
  }

  // The window keeps its width; its height is at least the stored minimum and what its widgets
  // need, so the instruction label stays whole when the progress bar shows, and a taller window
  // gives the image list the height.
  void mainWindowKeepsItsWidthAndGivesHeightToTheList() {
    MainForm window(omr::reader::createLocalEngine());
    window.show();
    QCOMPARE(window.width(), 9400 / 15);
    QVERIFY(window.minimumHeight() >= 4500 / 15);
    window.resize(900, 100);
    QCOMPARE(window.width(), 9400 / 15);
    QCOMPARE(window.height(), window.minimumHeight());
    window.findChild<QProgressBar*>()->setVisible(true);
    QApplication::processEvents();
    for (const QLabel* label : window.findChildren<QLabel*>()) {
      if (label->wordWrap()) QVERIFY(label->height() >= label->heightForWidth(label->width()));
    }
    auto* list = window.findChild<QPlainTextEdit*>();
    const int listHeight = list->height();
    window.resize(window.width(), window.height() + 200);
    QApplication::processEvents();
    QVERIFY(list->height() >= listHeight + 190);
  }

  void settingsPanelEditsTheLiveSettings() {
    MainForm window(omr::reader::createLocalEngine());
    omr::reader::ui::frmSettings* panel = window.settingsPanel();
    panel->refresh();
    auto* feedbackDefaults = panel->findChild<QPushButton*>("btnFeedbackDefault");
    QVERIFY(feedbackDefaults);
    QCOMPARE(window.settings().text("chkFeedbackValid"), std::string("0"));  // first start
    feedbackDefaults->click();
    QCOMPARE(window.settings().text("chkFeedbackValid"), std::string("1"));
    QCOMPARE(window.settings().text("chkFeedbackRename"), std::string("0"));
    auto* closeButton = panel->findChild<QPushButton*>("btnOK");
    panel->show();
    closeButton->click();
    QVERIFY(panel->isHidden());
  }

  void closingUnsavedReadingsAsksAndSettingsSurviveARestart() {
    omr::reader::testing::ScriptedPrompts prompts;
    {
      MainForm window(omr::reader::createLocalEngine(), &prompts);
      window.show();
      window.settings().setText(omr::reader::setting::kComboImageSize, "50");
      window.tables().saved = false;  // as after a run
      prompts.answers.push_back(omr::reader::MessageAnswer::No);
      QVERIFY(!window.close());
      QCOMPARE(prompts.messageTexts().back(), std::string("読取値が保存されていません。本当に閉じてもよろしいですか？"));
      QVERIFY(window.isVisible());
      prompts.answers.push_back(omr::reader::MessageAnswer::Yes);
      QVERIFY(window.close());  // settings saved on the way out
    }
    MainForm restarted(omr::reader::createLocalEngine(), &prompts);
    QCOMPARE(restarted.settings().text(omr::reader::setting::kComboImageSize), std::string("50"));
  }

  // Qt's own buttons speak Japanese, and Enter on the unsaved-readings question keeps the window:
  // its default button is No.
  void enterOnTheCloseQuestionKeepsTheWindowInJapanese() {
    QVERIFY(omr::platform::installQtTranslations(*QCoreApplication::instance()));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("キャンセル"));
    MainForm window(omr::reader::createLocalEngine());  // asks with the real dialogs
    window.show();
    window.tables().saved = false;
    QString question, defaultButton, yesButton;
    answerTheNextQuestion([&](QMessageBox* box) {
      question = box->text();
      if (box->defaultButton() == box->button(QMessageBox::No)) defaultButton = box->defaultButton()->text();
      if (box->button(QMessageBox::Yes)) yesButton = box->button(QMessageBox::Yes)->text();
      QTest::keyClick(box, Qt::Key_Return);
    });
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QCOMPARE(question, QString("読取値が保存されていません。本当に閉じてもよろしいですか？"));
    QCOMPARE(defaultButton, QCoreApplication::translate("QPlatformTheme", "&No"));
    QVERIFY(defaultButton.contains(QString("いいえ")));
    QVERIFY(yesButton.contains(QString("はい")));
    window.tables().saved = true;
  }

  void aRunShowsTheReadingsInTheResultPanel() {
    omr::sheetgen::GeneratorOptions options;
    options.sheet.questions = 6;
    options.sheet.choices = 4;
    options.answers = {"1=2", "2=4", "3="};
    options.outDir = m_dir->path();
    options.name = "sheet";
    const auto files = omr::sheetgen::writeSheetFiles(options);
    QVERIFY(files.ok());

    MainForm window(omr::reader::createLocalEngine(), &m_prompts);
    window.settings().setText(omr::reader::setting::kIniFile, files->layout.string());
    window.settings().setText(omr::reader::setting::kTxtSource, files->image.string() + "\r\n");
    window.cmdConvert_Click();
    QVERIFY(window.resultPanel()->isVisible());
    QTableWidget* grid = window.resultPanel()->grid();
    QCOMPARE(grid->rowCount(), 4);  // three input rows and the sheet
    QCOMPARE(grid->verticalHeaderItem(3)->text(), QString("sheet.jpg"));
    QCOMPARE(grid->item(3, 0)->text(), QString("2"));
    QCOMPARE(grid->item(3, 1)->text(), QString("4"));
    QCOMPARE(grid->item(3, 2)->text(), QString("-1"));
    QVERIFY(grid->item(3, 2)->background().color() != grid->item(3, 0)->background().color());  // red vs white
    // Typing a digit on the answer-key row opens the editor with it; Enter stores it.
    activate(window.resultPanel());
    grid->setCurrentCell(0, 1);
    typeToFocus("3");
    QCOMPARE(window.tables().grid.text(1, 2), std::string("3"));
    QCOMPARE(grid->currentColumn(), 2);  // one column to the right

    // Shift + right jumps to the next light-red cell: the blank question.
    grid->setCurrentCell(3, 0);
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(grid->currentRow(), 3);
    QCOMPARE(grid->currentColumn(), 2);

    // A right click on a sheet cell opens the input box; "1,2,3" fills three columns.
    m_prompts.textAnswers.push_back(std::string("1,2,3"));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier,
                      grid->visualItemRect(grid->item(3, 0)).center());
    QCOMPARE(window.tables().grid.text(4, 1), std::string("1"));
    QCOMPARE(window.tables().grid.text(4, 2), std::string("2"));
    QCOMPARE(window.tables().grid.text(4, 3), std::string("3"));
    QCOMPARE(grid->item(3, 2)->text(), QString("3"));

    window.tables().saved = true;  // no question when the test closes the window
  }

  // A teacher's correction, keyed with real keys: the digit goes into the editor that is open, Enter
  // (main or keypad) commits it half-width one column left of the cursor's next place, the cell is
  // no longer doubtful; saved, closed and reopened with the scans listed, it is still there.
  void aKeyedCorrectionSurvivesSaveCloseAndReopen() {
    const auto files = writeSheet("class", {"1=2", "2=", "3=", "4=", "5=1", "6=3"});
    omr::reader::testing::ScriptedPrompts prompts;
    MainForm window(omr::reader::createLocalEngine(), &prompts);
    window.settings().setText(omr::reader::setting::kIniFile, files.layout.string());
    window.settings().setText(omr::reader::setting::kTxtSource, files.image.string() + "\r\n");
    window.cmdConvert_Click();
    omr::reader::ui::frmDetail* panel = window.resultPanel();
    QTableWidget* grid = panel->grid();
    activate(panel);
    const QColor white = grid->item(3, 0)->background().color();
    QCOMPARE(grid->item(3, 1)->text(), QString("-1"));
    QVERIFY(grid->item(3, 1)->background().color() != white);  // doubtful: nothing marked

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualItemRect(grid->item(3, 1)).center());
    QCOMPARE(grid->currentColumn(), 1);
    typeToFocus("5");
    QCOMPARE(grid->item(3, 1)->text(), QString("5"));
    QCOMPARE(grid->currentColumn(), 2);
    QCOMPARE(grid->item(3, 1)->background().color(), white);
    QCOMPARE(window.tables().reliGrid.text(4, 2), std::string("999"));
    // The next cell, committed with the keypad's Enter: a second editor, never the first one again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(grid->item(3, 2)->text(), QString("3"));
    QCOMPARE(grid->item(3, 1)->text(), QString("5"));
    QCOMPARE(QApplication::focusWidget(), grid);
    // An editor opened and left by a click on another cell: a changed text is kept, an unchanged
    // one is no correction (the doubtful cell stays doubtful).
    grid->setCurrentCell(3, 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // opens with the cell's text
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualItemRect(grid->item(3, 0)).center());
    QVERIFY(grid->item(3, 3)->background().color() != white);
    QVERIFY(window.tables().reliGrid.text(4, 4) != "999");
    grid->setCurrentCell(3, 4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_6);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualItemRect(grid->item(3, 0)).center());
    QCOMPARE(grid->item(3, 4)->text(), QString("6"));

    prompts.saveAnswers.push_back((m_dir->path() / "class").string());
    const QString saved = toQString(m_dir->path() / "class-読取値.csv");
    panel->findChild<QPushButton*>("cmdSave")->click();
    QVERIFY(window.tables().saved);
    panel->findChild<QPushButton*>("cmdClose")->click();
    QVERIFY(!panel->isVisible());

    prompts.openAnswers.push_back({saved.toStdString()});
    window.mnuCSV_Click();  // the scans are still listed: read again, the file's values put back
        QVERIFY(panel->isVisible());
    QCOMPARE(grid->item(3, 1)->text(), QString("5"));
    QCOMPARE(grid->item(3, 2)->text(), QString("3"));
    QCOMPARE(grid->item(3, 3)->text(), QString("-1"));  // left as read: still doubtful
    QVERIFY(grid->item(3, 3)->background().color() != white);
    QCOMPARE(grid->item(3, 1)->background().color(), white);
    QVERIFY(!window.tables().saved);
    prompts.saveAnswers.push_back((m_dir->path() / "class").string());  // the same name, replaced
    panel->findChild<QPushButton*>("cmdSave")->click();
    QVERIFY(window.tables().saved);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll().contains("class.jpg,2,5,3,-1,6,3"), "saved again with the correction");
  }

  // A question asked from the result panel opens over the panel (not the main window) and gives
  // the keyboard back to the table; the panels open whole on the screen; Esc closes 各種設定.
  void dialogsStayWithTheResultPanel() {
    const auto files = writeSheet("dialogs", {"1=2"});
    MainForm window(omr::reader::createLocalEngine());  // the real dialogs
    window.settings().setText(omr::reader::setting::kIniFile, files.layout.string());
    window.settings().setText(omr::reader::setting::kTxtSource, files.image.string() + "\r\n");
    window.settings().setText(omr::reader::setting::kFormTop, "150000");  // below any screen
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.cmdConvert_Click();
    omr::reader::ui::frmDetail* panel = window.resultPanel();
    activate(panel);
    const QRect screen = panel->screen()->availableGeometry();
    QVERIFY2(isWithinHeightOf(screen, *panel), "the result panel is whole on the screen");

    QWidget* asker = nullptr;
    answerTheNextQuestion([&](QMessageBox* box) { asker = box->parentWidget(); });
    QTest::mouseClick(panel->findChild<QPushButton*>("cmdReset"), Qt::LeftButton);
    QCOMPARE(asker, panel);
    QCOMPARE(panel->grid()->currentRow(), 2);  // a run leaves the cursor on 集計入力, column 1
    QCOMPARE(panel->grid()->currentColumn(), 0);
    QCOMPARE(panel->focusWidget(), panel->grid());  // the panel gives it the keyboard when active again
    panel->grid()->setCurrentCell(3, 0);
    QTest::mouseClick(panel->findChild<QPushButton*>("cmdUpdate"), Qt::LeftButton);  // recolours, rebuilds
    QCOMPARE(panel->grid()->currentRow(), 3);
    QCOMPARE(panel->grid()->currentColumn(), 0);

    omr::reader::ui::frmSettings* settingsPanel = window.settingsPanel();
    settingsPanel->move(0, 5000);
    QTest::mouseClick(panel->findChild<QPushButton*>("btnSettings"), Qt::LeftButton);
    QVERIFY(settingsPanel->isVisible());
    QVERIFY2(isWithinHeightOf(screen, *settingsPanel), "各種設定 is whole on the screen");
    activate(settingsPanel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(settingsPanel->isHidden());
  }

  // A question asked just after a dialog closed, before the window manager has activated the
  // window below again, still opens over the window the user was working in.
  void aQuestionAfterADialogOpensOverTheWindowWorkedIn() {
    QWidget mainWindow;
    omr::reader::ui::QtPrompts prompts(&mainWindow);
    mainWindow.show();
    QWidget working;
    auto* box = new QLineEdit(&working);
    working.show();
    activate(&working);
    box->setFocus();
    {
      QDialog chooser(&working);
      chooser.show();
      activate(&chooser);
    }
    QApplication::setActiveWindow(nullptr);
    QWidget* asker = nullptr;
    answerTheNextQuestion([&](QMessageBox* question) { asker = question->parentWidget(); });
    prompts.warn("ファイルが見つかりません。");
    QCOMPARE(asker, &working);
  }

  // An unreadable scan says why, in the question, on the name's status line and in the final
  // count, next to the double marks.
  void anUnreadableScanSaysWhy() {
    const auto sheet = writeSheet("double", {"1=2,3", "2=1"});
    const std::filesystem::path broken = m_dir->write("broken.jpg", "not a picture");
    MainForm window(omr::reader::createLocalEngine());  // the real dialogs
    window.settings().setText(omr::reader::setting::kIniFile, sheet.layout.string());
    window.settings().setText(omr::reader::setting::kTxtSource,
                              broken.string() + "\r\n" + sheet.image.string() + "\r\n");
    window.show();
    QStringList questions;
    const auto answerEach = [&](QMessageBox* box) {
      questions << box->text();
      box->done(box->defaultButton() == box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
    };
    answerQuestions(answerEach, 2);  // the reason, then whether to go on
    window.cmdConvert_Click();
    QVERIFY(!questions.isEmpty());
    QVERIFY2(questions.first().contains("画像ファイルを読み込めませんでした。"), qPrintable(questions.first()));
    QCOMPARE(window.findChild<QLabel*>("MsgLabel")->text(), QString("処理完了: 2件（読取不可 1件、複数ﾏｰｸ 1件）"));

    omr::reader::ui::frmDetail* panel = window.resultPanel();
    QHeaderView* names = panel->grid()->verticalHeader();
    const QPoint overName(5, names->sectionViewportPosition(3) + 3);
    QMouseEvent move(QEvent::MouseMove, overName, names->viewport()->mapToGlobal(overName), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(names->viewport(), &move);
    QVERIFY2(panel->statusLabel()->text().contains("読取不可：画像ファイルを読み込めませんでした。"),
             qPrintable(panel->statusLabel()->text()));
    window.tables().saved = true;
  }

  // 参照 offers every format the engine reads, in either case, and lists the chosen files in name
  // order whatever order they were clicked in.
  void theScanDialogShowsEveryFormatAndListsByName() {
    omr::testing::TempDir scans;
    for (const char* name : {"c.jpg", "a.JPG", "b.png", "d.jpeg", "notes.txt"}) scans.write(name, "x");
    MainForm window(omr::reader::createLocalEngine());  // the real dialogs
    window.show();
    window.settings().setText(omr::reader::setting::kTxtSource, "");
    window.findChild<QPlainTextEdit*>()->clear();
    QStringList shown;
    answerTheNextDialog([&](QFileDialog* dialog) {
      dialog->setDirectory(QString::fromStdString(scans.path().string()));
      auto* list = dialog->findChild<QAbstractItemView*>("listView");
      QTRY_VERIFY(list->model()->rowCount(list->rootIndex()) > 0);
      // Clicked in the order d, a, b.
      for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
        const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
        shown << index.data().toString();
      }
      for (const QString& name : {"d.jpeg", "a.JPG", "b.png"}) {
        const QModelIndex index = list->model()->index(shown.indexOf(name), 0, list->rootIndex());
        list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
      }
      static_cast<QDialog*>(dialog)->accept();
    });
    QTest::mouseClick(window.findChild<QPushButton*>("cmdOpen"), Qt::LeftButton);
    shown.sort();
    QCOMPARE(shown, (QStringList{"a.JPG", "b.png", "c.jpg", "d.jpeg"}));
    const QString dir = QString::fromStdString(scans.path().string()) + "/";
    QCOMPARE(window.findChild<QPlainTextEdit*>()->toPlainText(), dir + "a.JPG\n" + dir + "b.png\n" + dir + "d.jpeg\n");
  }

 private:
  static QString toQString(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

  omr::sheetgen::WrittenFiles writeSheet(const std::string& name, std::vector<std::string> answers) {
    omr::sheetgen::GeneratorOptions options;
    options.sheet.questions = 6;
    options.sheet.choices = 4;
    options.answers = std::move(answers);
    options.outDir = m_dir->path();
    options.name = name;
    auto files = omr::sheetgen::writeSheetFiles(options);
    if (!files.ok()) qFatal("sheetgen failed");
    return *files;
  }

  // Top and bottom inside the screen (the result panel's buttons may be wider than a small screen).
  static bool isWithinHeightOf(const QRect& screen, const QWidget& window) {
    const QRect frame = window.frameGeometry();
    return frame.top() >= screen.top() && frame.bottom() <= screen.bottom() && frame.left() >= screen.left();
  }


  // Types `text` and Enter as key presses to whichever widget has the keyboard focus.
  static void typeToFocus(const QString& text) {
    for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }

  // Runs `answer` on the message box once it is open; a box left open is closed with No, so that
  // a failing check cannot hang the test.
  static void answerTheNextQuestion(std::function<void(QMessageBox*)> answer) {
    QTimer::singleShot(0, [answer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return answerTheNextQuestion(answer);
      answer(box);
      if (box->isVisible()) box->done(QMessageBox::No);
    });
  }

  // Runs `choose` on the file dialog once it is open; one left open is cancelled.
  static void answerTheNextDialog(std::function<void(QFileDialog*)> choose) {
    QTimer::singleShot(0, [choose] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return answerTheNextDialog(choose);
      choose(dialog);
      if (dialog->isVisible()) dialog->reject();
    });
  }

  // The same for the next `count` questions, one after the other.
  static void answerQuestions(std::function<void(QMessageBox*)> answer, int count) {
    if (count <= 0) return;
    answerTheNextQuestion([answer, count](QMessageBox* box) {
      answer(box);
      answerQuestions(answer, count - 1);
    });
  }

  std::unique_ptr<omr::testing::TempDir> m_dir;
  omr::reader::testing::ScriptedPrompts m_prompts;
};

QTEST_MAIN(WindowsTest)
#include "WindowsTest.moc"
