/*
 * Shows a window where the user gives a pattern of read-value column numbers, a prefix and a
 * postfix, then saves images under names built from them. One run button sends the last run's
 * input files, the other the return images given by setReturnImages, and that button is enabled
 * only while there are some. run bundles the run-wide state, settings, result grid, work folder,
 * image tools and a log opener into a RenameContext, then passes the three texts to RenameImages.
 * Cancel clears the boxes and hides the window, while closing only hides it.
 */
#include "omr/reader/ui/frmRename.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "omr/reader/RenameImages.h"
#include "omr/reader/ui/QtPrompts.h"
#include "omr/reader/ui/ShellOpen.h"

namespace omr::reader::ui {
namespace {

constexpr std::string_view kExplanation =
    "全スキャン画像を、読取値に応じたファイル名を付けて保存します（元スキャン画像ファイルは保持され"
    "ます）。";

}  // namespace

// Holds references to the tables, settings, prompts, run state and tools, so these must outlive
// the window. setReturnImages needs btnRenameFeedbackRun, which buildRunFrame creates, and calling
// it with an empty list leaves that button disabled until images are given.
frmRename::frmRename(const ResultTables& tables, const Settings& settings, UserPrompts& prompts,
                     const RunWideState& run, ImageTools& tools, std::filesystem::path workFolder,
                     QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_tables(tables),
      m_settings(settings),
      m_prompts(prompts),
      m_run(run),
      m_tools(tools),
      m_workFolder(std::move(workFolder)) {
  setObjectName("frmRename");
  setWindowTitle(toQt(kRenameCaption));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(toQt(kExplanation), this));  // one line: the window is as wide
  layout->addWidget(buildPatternFrame());
  layout->addWidget(buildFixedTextFrame());
  layout->addWidget(buildRunFrame());
  setReturnImages({});
}

QWidget* frmRename::buildPatternFrame() {
  auto* Frame1 = new QGroupBox("出力ファイル名パターン", this);
  auto* layout = new QVBoxLayout(Frame1);
  layout->addWidget(new QLabel("読取値の列番号　（カンマ区切りで複数指定可）", Frame1));
  txtPattern = new QLineEdit(Frame1);
  txtPattern->setObjectName("txtPattern");
  layout->addWidget(txtPattern);
  // The example label says that numbers pick read-value columns, 0 is the source file name, and
  // other characters go out as they are.
  layout->addWidget(new QLabel("例） 1,2,--,0      0は元ﾌｧｲﾙ名、文字や記号はそのまま出力", Frame1));
  return Frame1;
}

QWidget* frmRename::buildFixedTextFrame() {
  auto* frame = new QWidget(this);
  auto* layout = new QGridLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  txtPrefix = new QLineEdit(frame);
  txtPrefix->setObjectName("txtPrefix");
  txtPostfix = new QLineEdit(frame);
  txtPostfix->setObjectName("txtPostfix");
  layout->addWidget(new QLabel("前置固定文字列", frame), 0, 0);
  layout->addWidget(txtPrefix, 0, 1);
  layout->addWidget(new QLabel("後置固定文字列", frame), 1, 0);
  layout->addWidget(txtPostfix, 1, 1);
  // The extension label next to the postfix shows that names end in .jpg.
  layout->addWidget(new QLabel(". jpg", frame), 1, 2);
  return frame;
}

// Both run buttons share the caption and differ only in object name.
QPushButton* frmRename::runButton(const char* name, QWidget* parent) {
  auto* button = new QPushButton("実行", parent);
  button->setObjectName(name);
  return button;
}

// One run button for the scans, one for the return images (which get a PDF each as well).
QWidget* frmRename::buildRunFrame() {
  auto* frame = new QWidget(this);
  auto* layout = new QGridLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* btnRenameRun = runButton("btnRenameRun", frame);
  btnRenameFeedbackRun = runButton("btnRenameFeedbackRun", frame);
  auto* btnRenameCancel = new QPushButton("キャンセル", frame);
  btnRenameCancel->setObjectName("btnRenameCancel");
  layout->addWidget(new QLabel("スキャン画像", frame), 0, 0);
  layout->addWidget(btnRenameRun, 0, 1);
  layout->addWidget(new QLabel("返却画像 (PDFも作成)", frame), 1, 0);
  layout->addWidget(btnRenameFeedbackRun, 1, 1);
  layout->addWidget(btnRenameCancel, 1, 3);
  // The stretching empty column pushes Cancel to the right edge.
  layout->setColumnStretch(2, 1);
  // m_run.inputFiles is read at click time, so a run uses the latest run's files.
  connect(btnRenameRun, &QPushButton::clicked, this, [this] { run(m_run.inputFiles, false); });
  connect(btnRenameFeedbackRun, &QPushButton::clicked, this, [this] { run(m_returnImages, true); });
  connect(btnRenameCancel, &QPushButton::clicked, this, &frmRename::unload);
  return frame;
}

void frmRename::setReturnImages(std::vector<std::string> images) {
  m_returnImages = std::move(images);
  btnRenameFeedbackRun->setEnabled(!m_returnImages.empty());
}

void frmRename::run(const std::vector<std::string>& sources, bool returnImages) {
  // Built anew on each click, so it reflects the run state at that moment.
  const RenameRun lastRun{m_run.inputFileCount, m_run.twoSided, m_run.scanDpi, m_run.outputStems};
  RenameContext context{
      m_prompts,
      m_settings,
      m_tables.grid,
      lastRun,
      m_workFolder,
      m_tools,
      [this](const std::filesystem::path& log) { openWithApplication(log.string(), m_prompts); }};
  // The texts pass as typed, with no checks here.
  const RenameFields fields{fromQt(txtPattern->text()), fromQt(txtPrefix->text()),
                            fromQt(txtPostfix->text())};
  RenameImages(context, fields, sources, returnImages);
}

// キャンセル unloads the window: the next opening starts with empty boxes.
void frmRename::unload() {
  // Clearing the boxes here makes the next opening start empty.
  for (QLineEdit* box : {txtPattern, txtPrefix, txtPostfix}) box->clear();
  hide();
}

void frmRename::closeEvent(QCloseEvent* event) {
  // Unlike Cancel, closing keeps the typed texts for the next opening.
  hide();
  event->ignore();
}

}  // namespace omr::reader::ui
