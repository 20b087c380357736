// The editor used for its purpose: a layout made by clicking on a blank sheet's scan reads the
// filled sheets of that design. sheetgen renders a blank and a filled scan of one design; the
// window opens the blank one, and mouse clicks on its view place the registration marks, the
// first and last choice of every question, one multi-answer toggle and one image area. The
// saved file then goes through the engine.

#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <map>
#include <sstream>

#include "omr/editor/ui/LayoutView.h"
#include "omr/editor/ui/QtEditorPrompts.h"
#include "omr/editor/ui/SheetwrightWindow.h"
#include "omr/testing/TempDir.h"

namespace omr::editor::ui {
namespace {

// kQuestions and kChoices are passed to sheetgen and also index m_design.marks() as question *
// kChoices + choice, so they must describe the same design.
constexpr int kQuestions = 12;
constexpr int kChoices = 5;
// The question that toggleMultiAnswer makes multi-answer; expectedAnswers turns its expected
// reading into -1.
constexpr int kMultiQuestion = 3;  // 0-based

// Answers every question so that nothing modal stops the test, and records what was shown.
class RecordingPrompts : public FilePrompts, public EditorPrompts {
 public:
  // Kept so the tests can check that no message was shown during a run.
  void showMessage(const UserMessage& message) override { messages.push_back(message.text); }
  // Counts each save question and returns saveAnswer, which the drop test switches between Cancel
  // and No.
  SaveAnswer askSaveChanges(std::string_view) override {
    ++questions;
    return saveAnswer;
  }
  // Declines every save dialog; the tests save through saveTo instead.
  std::optional<std::filesystem::path> chooseSavePath(const std::filesystem::path&) override {
    return std::nullopt;
  }
  // Every yes/no question is answered no.
  bool askYesNo(std::string_view, std::string_view) override { return false; }
  std::vector<std::string> messages;
  SaveAnswer saveAnswer = SaveAnswer::Cancel;
  int questions = 0;
};

// The URLs keep the order of files, so the window sees the first path first; both events are sent
// directly, with no event loop between them.
void drop(QWidget& target, const std::vector<std::filesystem::path>& files) {
  QMimeData data;
  QList<QUrl> urls;
  for (const auto& file : files) urls << QUrl::fromLocalFile(qtPath(file));
  data.setUrls(urls);
  // Qt delivers a drop only to the widget that accepted the drag's entry.
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &enter);
  QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &event);
}

// Waits up to two minutes. On a timeout or a nonzero exit it logs the command and its stderr and
// returns a null QString, which makes the isNull and isEmpty checks in initTestCase fail.
// Otherwise it returns stdout decoded as UTF-8.
QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(120'000) || process.exitCode() != 0) {
    qWarning() << program << arguments << process.readAllStandardError();
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Parses "key=value" lines: "status=0" gives key "status" and value "0". A line without '=' has
// indexOf -1, so the whole line becomes both key and value. A repeated key keeps its last value.
std::map<QString, QString> keyValues(const QString& report) {
  std::map<QString, QString> values;
  for (const QString& line : report.split('\n', Qt::SkipEmptyParts)) {
    const qsizetype equals = line.indexOf('=');
    values[line.left(equals)] = line.mid(equals + 1);
  }
  return values;
}

// Both scans take these arguments so they share one design; the caller appends --blank or the
// filled scan's own options.
QStringList sheetgenArguments(const omr::testing::TempDir& dir, const QString& name) {
  return {"--out",        qtPath(dir.path()),
          "--name",       name,
          "--questions",  QString::number(kQuestions),
          "--choices",    QString::number(kChoices),
          "--kinds",      "0,2,4",
          "--image-areas"};
}

// The expected reading per question, 1-based choice or -1, from sheetgen's answer file.
std::vector<int> expectedAnswers(const std::filesystem::path& file) {
  // The open is not checked, so an unreadable file gives an empty list.
  QFile expected(qtPath(file));
  expected.open(QIODevice::ReadOnly);
  std::istringstream lines(expected.readAll().toStdString());
  std::vector<int> answers;
  std::string line;
  // Comment and empty lines are skipped. A line "4 2" is question 4, which is 0-based 3 ==
  // kMultiQuestion, so it pushes -1 rather than 2. Answers are pushed in file order; the question
  // number itself is not used as an index.
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    int question = 0;
    int answer = 0;
    std::istringstream(line) >> question >> answer;
    answers.push_back(question - 1 == kMultiQuestion ? -1 : answer);
  }
  return answers;
}

// {3,-1,5} becomes "3,-1,5", the comma form the reader's report uses.
QString joined(const std::vector<int>& values) {
  QStringList texts;
  for (const int value : values) texts << QString::number(value);
  return texts.join(',');
}

}  // namespace

class SheetwrightEndToEnd : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void aLayoutMadeByClickingReadsTheFilledSheets();
  void aDropTakesTheFirstFileAndAsksBeforeReplacingWork();
  void zoomingKeepsTheTopLeftAndFitsTheScrollRanges();

 private:
  // A left click where the image position lies, scrolling it into view first as a user would.
  void clickAt(SheetwrightWindow& window, Point image);
  void placeRegistrationMarks(SheetwrightWindow& window);
  void enterQuestions(SheetwrightWindow& window);
  void toggleMultiAnswer(SheetwrightWindow& window);
  void addImageArea(SheetwrightWindow& window);

  // Shared by every test function: it holds the registry and sheetgen's files from initTestCase,
  // and made.ini is saved into it.
  omr::testing::TempDir m_dir;
  LayoutDocument m_design;  // sheetgen's own layout of the design, over the blank scan
};

void SheetwrightEndToEnd::initTestCase() {
  // Set before REGSVR runs, so registration and the later reader processes, which inherit the
  // environment, use a registry inside the temporary directory.
  qputenv("OMR_REGISTRY_FILE", qtPath(m_dir / "registry").toUtf8());
  QVERIFY(!run(REGSVR, {TAVRIN_LIBRARY}).isNull());
  // Produces blank.jpg and blank.ini, sheetgen's layout of the design.
  QVERIFY(!run(SHEETGEN, sheetgenArguments(m_dir, "blank") << "--blank").isEmpty());
  // The filled scan gets its own seed, shift and noise options; its answers go to filled.expected,
  // which the first test reads.
  QVERIFY(!run(SHEETGEN, sheetgenArguments(m_dir, "filled") << "--seed"
                                                            << "11"
                                                            << "--shift"
                                                            << "9,-6"
                                                            << "--noise"
                                                            << "3")
               .isEmpty());
  // The positions the clicks aim at and the values the made layout is compared with both come from
  // this document.
  QVERIFY(m_design.openImage(m_dir / "blank.jpg").ok());
  QVERIFY(m_design.importLayout(m_dir / "blank.ini").ok());
  QCOMPARE(m_design.questionCount(), kQuestions);
}

// The scroll bars clamp the values set here, so a point near an edge is scrolled only as far as
// the range allows.
void SheetwrightEndToEnd::clickAt(SheetwrightWindow& window, Point image) {
  LayoutView& view = *window.view();
  if (!view.viewport()->rect().contains(view.viewportPoint(image))) {
    view.horizontalScrollBar()->setValue(image.x - view.viewport()->width() / 2);
    view.verticalScrollBar()->setValue(image.y - view.viewport()->height() / 2);
  }
  const QPoint at = view.viewportPoint(image);
  // The move comes before the click, so the interaction gets a move to the point ahead of the
  // press, as it would from a real mouse.
  QTest::mouseMove(view.viewport(), at);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void SheetwrightEndToEnd::placeRegistrationMarks(SheetwrightWindow& window) {
  window.enterRegistrationMarks(m_design.markRadius());
  for (int mark = 0; mark < 3; ++mark) clickAt(window, m_design.registrationMark(mark));
  QCOMPARE(window.interaction().mode(), Mode::MarkEntry);
}

// The dialog's kind follows the design, as a teacher sets it before each question of a new kind.
void SheetwrightEndToEnd::enterQuestions(SheetwrightWindow& window) {
  for (int question = 0; question < kQuestions; ++question) {
    // Only the first and last oval of each row are clicked; the window fills in the choices
    // between them.
    const MarkRecord& first = m_design.marks()[static_cast<std::size_t>(question * kChoices)];
    const MarkRecord& last =
        m_design.marks()[static_cast<std::size_t>(question * kChoices + kChoices - 1)];
    // Settings are entered only for the first question or when the kind changes, because the
    // document keeps the current kind between questions.
    if (question == 0 || first.kind != window.document().currentKind()) {
      window.enterMarkEntry({first.kind, kChoices, m_design.ovalWidth(), m_design.ovalHeight()});
    }
    clickAt(window, {first.x, first.y});
    clickAt(window, {last.x, last.y});
  }
  QCOMPARE(window.document().questionCount(), kQuestions);
  const auto made = window.document().marks();
  QCOMPARE(made.size(), m_design.marks().size());
  // Each oval must lie within one pixel of the design's oval in x and y, and have the same
  // question, choice and kind.
  for (std::size_t i = 0; i < made.size(); ++i) {
    const MarkRecord& wanted = m_design.marks()[i];
    QVERIFY2(std::abs(made[i].x - wanted.x) <= 1 && std::abs(made[i].y - wanted.y) <= 1 &&
                 made[i].question == wanted.question && made[i].choice == wanted.choice &&
                 made[i].kind == wanted.kind,
             qPrintable(QString("oval %1").arg(i)));
  }
}

void SheetwrightEndToEnd::toggleMultiAnswer(SheetwrightWindow& window) {
  window.action("単一選択/複数選択の切替（ﾏｰｸ上を左ｸﾘｯｸ）(&S)")->trigger();
  // This is the third choice of the multi-answer question. The click lands off its centre at (+3,
  // -5), yet must still toggle that question.
  const MarkRecord& oval = m_design.marks()[kMultiQuestion * kChoices + 2];
  clickAt(window, {oval.x + 3, oval.y - 5});
  // Escape leaves toggle mode; the window must be back in mark entry.
  QTest::keyClick(window.view()->viewport(), Qt::Key_Escape);
  QCOMPARE(window.interaction().mode(), Mode::MarkEntry);
  QCOMPARE(window.document().multiAnswerQuestions(), std::vector<int>{kMultiQuestion});
}

// The corners are clicked in any order; the area keeps them sorted.
void SheetwrightEndToEnd::addImageArea(SheetwrightWindow& window) {
  window.action("デジタル採点(切り出し画像範囲)の指定(4点を左ｸﾘｯｸ)(&I)")->trigger();
  const ImageArea& box = m_design.imageAreas().front();
  // The corners are clicked in the order 2, 0, 3, 1. Equality with the design's box then needs the
  // document to have put them back in order.
  for (const int corner : {2, 0, 3, 1})
    clickAt(window, box.corners[static_cast<std::size_t>(corner)]);
  QCOMPARE(window.document().imageAreas().size(), 1u);
  QVERIFY(window.document().imageAreas().front() == box);
}

void SheetwrightEndToEnd::aLayoutMadeByClickingReadsTheFilledSheets() {
  RecordingPrompts prompts;
  SheetwrightWindow window(&prompts, &prompts);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QCOMPARE(window.openFile(m_dir / "blank.jpg"), OpenOutcome::ImageOpened);

  placeRegistrationMarks(window);
  enterQuestions(window);
  toggleMultiAnswer(window);
  addImageArea(window);
  // The window counts as modified after the clicks, and the save must clear that without showing
  // any message.
  QVERIFY(window.isWindowModified());
  const auto saved = m_dir / "made.ini";
  QVERIFY(window.saveTo(saved));
  QVERIFY(!window.isWindowModified());
  QVERIFY(prompts.messages.empty());

  // The saved layout reads the filled scan. Status 0 and the per-question choices must equal
  // sheetgen's answers, with -1 for the multi-answer question.
  const auto reading = keyValues(run(TAVRIN_READ, {qtPath(saved), qtPath(m_dir / "filled.jpg")}));
  QCOMPARE(reading.at("status"), QString("0"));
  QCOMPARE(reading.at("result"), joined(expectedAnswers(m_dir / "filled.expected")));

  const LayoutDocument& made = window.document();
  std::vector<int> kinds;
  // Each question's kind is taken from its first oval in the design.
  for (int q = 0; q < kQuestions; ++q) kinds.push_back(m_design.marks()[q * kChoices].kind);
  // --layout-info reports what the saved file holds, so each field is compared with the window's
  // document.
  const auto info = keyValues(run(TAVRIN_READ, {"--layout-info", qtPath(saved)}));
  QCOMPARE(info.at("questions"), QString::number(made.questionCount()));
  QCOMPARE(info.at("choices"), QString::number(kChoices));
  QCOMPARE(info.at("multi_questions"), joined(made.multiAnswerQuestions()));
  QCOMPARE(info.at("imagearea_count"), QString::number(made.imageAreas().size()));
  QCOMPARE(info.at("editor_dpi_x"), QString::number(made.dpiX()));
  QCOMPARE(info.at("editor_dpi_y"), QString::number(made.dpiY()));
  QCOMPARE(info.at("center3_x"), QString::number(made.registrationMark(2).x));
  QCOMPARE(info.at("center3_y"), QString::number(made.registrationMark(2).y));
  QCOMPARE(info.at("kinds"), joined(kinds));
}

// Several files dropped at once: only the first counts, and it replaces clicked work only after
// the save question.
void SheetwrightEndToEnd::aDropTakesTheFirstFileAndAsksBeforeReplacingWork() {
  RecordingPrompts prompts;
  SheetwrightWindow window(&prompts, &prompts);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // A fresh window has nothing to lose, so only blank.jpg opens and no question is asked.
  drop(window, {m_dir / "blank.jpg", m_dir / "made.pdf"});
  QCOMPARE(window.document().imagePath(), m_dir / "blank.jpg");
  placeRegistrationMarks(window);

  // The placed marks leave unsaved work, so the next drop asks. Cancel keeps the old image and its
  // marks.
  prompts.saveAnswer = SaveAnswer::Cancel;
  drop(window, {m_dir / "filled.jpg", m_dir / "blank.jpg"});
  QCOMPARE(prompts.questions, 1);
  QCOMPARE(window.document().imagePath(), m_dir / "blank.jpg");
  QVERIFY(window.document().registrationMark(2) == m_design.registrationMark(2));

  // No discards the work: filled.jpg opens and the registration mark is reset to x -1.
  prompts.saveAnswer = SaveAnswer::No;
  drop(window, {m_dir / "filled.jpg"});
  QCOMPARE(prompts.questions, 2);
  QCOMPARE(window.document().imagePath(), m_dir / "filled.jpg");
  QCOMPARE(window.document().registrationMark(2).x, -1);
  QVERIFY(prompts.messages.empty());  // the PDF behind the first file was never looked at
}

void SheetwrightEndToEnd::zoomingKeepsTheTopLeftAndFitsTheScrollRanges() {
  RecordingPrompts prompts;
  SheetwrightWindow window(&prompts, &prompts);
  window.show();
  QCOMPARE(window.openFile(m_dir / "blank.jpg"), OpenOutcome::ImageOpened);
  LayoutView& view = *window.view();
  // Set at the starting zoom; after the zoom change both values must have halved.
  view.horizontalScrollBar()->setValue(200);
  view.verticalScrollBar()->setValue(600);

  // No event loop between the menu commands: the view may not have painted yet.
  for (int i = 0; i < 2; ++i) window.action("縮小(&S)")->trigger();
  // After two shrinks the zoom is 200. Each step keeps the top-left image point (scroll *
  // shownZoom / zoom), so 200 and 600 end at 100 and 300. Each maximum is the half-size picture
  // minus the viewport, or 0.
  QCOMPARE(window.interaction().zoom(), 200);
  const QSize page = view.viewport()->size();
  QCOMPARE(view.horizontalScrollBar()->maximum(),
           std::max(0, window.document().picture().width() / 2 - page.width()));
  QCOMPARE(view.verticalScrollBar()->maximum(),
           std::max(0, window.document().picture().height() / 2 - page.height()));
  QCOMPARE(view.horizontalScrollBar()->value(), 100);
  QCOMPARE(view.verticalScrollBar()->value(), 300);
}

}  // namespace omr::editor::ui

QTEST_MAIN(omr::editor::ui::SheetwrightEndToEnd)
#include "SheetwrightEndToEndTest.moc"
