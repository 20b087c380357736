/*
 * Main window of the layout editor, which owns the document, an interaction object that turns view
 * input into document edits, a file controller for open, save and discard prompts, and the layout
 * view. Menu actions call into the interaction or the file controller and pass the Reaction they
 * get to react(), which applies it to the view and then refreshes the status prompt and the title.
 * Prompts come from the interfaces the caller passes when they are not null, otherwise from the Qt
 * implementation. Opening by menu or by drag and drop goes through openFile, which resets the
 * interaction and repaints only when the outcome is not Nothing.
 */
#include "omr/editor/ui/SheetwrightWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

#include "omr/editor/ui/LayoutView.h"
#include "omr/editor/ui/QtEditorPrompts.h"
#include "omr/editor/ui/SettingsDialogs.h"
#include "omr/platform/DataFolder.h"

namespace omr::editor::ui {
namespace {

constexpr QSize kInitialSize(1100, 850);

QString withoutMnemonic(QString text) { return text.remove(QLatin1Char('&')); }

}  // namespace

// The Qt prompts are built first because the interaction and the file controller bind references
// to *m_qtPrompts when no prompts are passed in; the members must stay declared in this order for
// that reference to be valid.
SheetwrightWindow::SheetwrightWindow(FilePrompts* filePrompts, EditorPrompts* editorPrompts)
    : m_qtPrompts(std::make_unique<QtEditorPrompts>(this)),
      m_interaction(m_document, editorPrompts ? *editorPrompts : *m_qtPrompts),
      m_files(m_document, filePrompts ? *filePrompts : *m_qtPrompts, localToday(),
              suggestedNameNumber()),
      m_view(new LayoutView(m_interaction, this)),
      m_status(new QLabel(this)) {
  setCentralWidget(m_view);
  statusBar()->addWidget(m_status, 1);
  setAcceptDrops(true);
  buildMenus();
  // Status changes come with every mouse move: only the modified mark can have changed with them
  // (the title's name changes on open and save, which set it themselves).
  connect(m_view, &LayoutView::statusChanged, this, [this](const QString& text) {
    m_status->setText(text);
    setWindowModified(m_document.isModified());
  });
  resize(kInitialSize);
  updateTitle();
  showPrompt();
  // Focus starts on the view, so keyboard input reaches it without a click first.
  m_view->setFocus();
}

SheetwrightWindow::~SheetwrightWindow() = default;

// The window reacts to the outcome first and then passes it on, so the caller sees the same value
// that decided whether the view was reset.
OpenOutcome SheetwrightWindow::openFile(const std::filesystem::path& path) {
  const OpenOutcome outcome = m_files.open(path);
  afterOpen(outcome);
  return outcome;
}

// The title is refreshed on success and failure alike, since its modified mark simply mirrors the
// document's flag.
bool SheetwrightWindow::saveTo(const std::filesystem::path& path) {
  const bool saved = m_files.saveTo(path);
  updateTitle();
  return saved;
}

// The fixed Reaction {true, std::nullopt} is the same one every mode change and open passes to
// react(), which also puts the new mode's prompt in the status bar.
void SheetwrightWindow::enterMarkEntry(const MarkEntrySettings& settings) {
  m_interaction.startMarkEntry(settings);
  react({true, std::nullopt});
}

void SheetwrightWindow::enterRegistrationMarks(int radius) {
  m_interaction.startRegistrationMarks(radius);
  react({true, std::nullopt});
}

// Linear search over every QAction child, comparing captions with the mnemonic '&' removed, so
// "拡大(L)" finds the action "拡大(&L)"; it returns the first match, or nullptr when none matches.
QAction* SheetwrightWindow::action(const QString& text) const {
  for (QAction* candidate : findChildren<QAction*>()) {
    if (withoutMnemonic(candidate->text()) == withoutMnemonic(text)) return candidate;
  }
  return nullptr;
}

// Ignoring the event keeps the window open; this is the single check point for the title-bar close
// and for the menu's exit, which calls close().
void SheetwrightWindow::closeEvent(QCloseEvent* event) {
  if (m_files.confirmDiscard()) {
    event->accept();
  } else {
    event->ignore();
  }
}

// Only drags carrying URLs are accepted here, and a drag that is not accepted never reaches
// dropEvent.
void SheetwrightWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Only the first dropped file is taken.
void SheetwrightWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // A URL that is not a local file is turned away without accepting the drop, so nothing opens.
  if (urls.isEmpty() || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  openFile(pathFromQt(urls.front().toLocalFile()));
}

void SheetwrightWindow::buildMenus() {
  buildFileMenu();
  buildProcessingMenu();
  buildViewMenu();
  buildHelpMenu();
}

// Connects triggered to a member slot that takes no arguments and returns the action, so callers
// can chain setShortcut onto it.
QAction* SheetwrightWindow::addAction(QMenu* menu, const QString& text,
                                      void (SheetwrightWindow::*slot)()) {
  QAction* entry = menu->addAction(text);
  connect(entry, &QAction::triggered, this, slot);
  return entry;
}

void SheetwrightWindow::buildFileMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  addAction(menu, QStringLiteral("ｽｷｬﾝ画像ﾌｧｲﾙを開く(&O)..."), &SheetwrightWindow::chooseImage)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  addAction(menu, QStringLiteral("ﾏｰｸ情報ﾌｧｲﾙをｲﾝﾎﾟｰﾄ(&I)..."), &SheetwrightWindow::chooseLayout);
  addAction(menu, QStringLiteral("ﾏｰｸ情報ﾌｧｲﾙを保存(&S)..."), &SheetwrightWindow::save)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  menu->addSeparator();
  // Exit goes through QWidget::close and therefore through closeEvent, so unsaved changes are
  // asked about here as well.
  connect(menu->addAction(QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)")), &QAction::triggered, this,
          &QWidget::close);
}

void SheetwrightWindow::buildProcessingMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("処理(&J)"));
  addAction(menu, QStringLiteral("ﾏｰｸ読取箇所、回答種別、選択肢数の指定(&M)"),
            &SheetwrightWindow::showMarkEntryDialog);
  addAction(menu, QStringLiteral("基準点指定（3点を左ｸﾘｯｸ）(&K)"),
            &SheetwrightWindow::showRegistrationMarkDialog);
  addAction(menu, QStringLiteral("単一選択/複数選択の切替（ﾏｰｸ上を左ｸﾘｯｸ）(&S)"),
            &SheetwrightWindow::startMultiToggle);
  addAction(menu, QStringLiteral("デジタル採点(切り出し画像範囲)の指定(4点を左ｸﾘｯｸ)(&I)"),
            &SheetwrightWindow::startImageArea);
  addAction(menu, QStringLiteral("答案返却画像の点数位置　(1点を左ｸﾘｯｸ)(&F)"),
            &SheetwrightWindow::startScorePosition);
  menu->addSeparator();
  // Undo has two shortcuts; setShortcuts makes the first one the primary shortcut shown in the
  // menu.
  addAction(menu, QStringLiteral("ﾏｰｸ指定操作のUNDO(&U)"), &SheetwrightWindow::undo)
      ->setShortcuts(
          {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
  addAction(menu, QStringLiteral("ﾏｰｸ指定操作のREDO(&R)"), &SheetwrightWindow::redo)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
}

void SheetwrightWindow::buildViewMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("表示(&V)"));
  addAction(menu, QStringLiteral("拡大(&L)"), &SheetwrightWindow::enlarge);
  addAction(menu, QStringLiteral("縮小(&S)"), &SheetwrightWindow::shrink);
}

void SheetwrightWindow::buildHelpMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
  addAction(menu, QStringLiteral("サポート(&S)"), &SheetwrightWindow::openSupportPage);
  addAction(menu, QStringLiteral("バージョン情報(&A)..."), &SheetwrightWindow::showAbout);
}

void SheetwrightWindow::chooseImage() {
  const QString file =
      QFileDialog::getOpenFileName(this, QStringLiteral("開く"), QString(), imageFileFilter(),
                                   nullptr, QFileDialog::HideNameFilterDetails);
  // An empty name means the dialog was cancelled.
  if (!file.isEmpty()) openFile(pathFromQt(file));
}

void SheetwrightWindow::chooseLayout() {
  const QString file =
      QFileDialog::getOpenFileName(this, QStringLiteral("ｲﾝﾎﾟｰﾄ"), QString(), layoutFileFilter(),
                                   nullptr, QFileDialog::HideNameFilterDetails);
  // A layout file takes the same openFile path that image files take.
  if (!file.isEmpty()) openFile(pathFromQt(file));
}

void SheetwrightWindow::save() {
  m_files.save();
  updateTitle();
}

void SheetwrightWindow::showMarkEntryDialog() {
  // The dialog opens with the document's current values; on Cancel nothing changes and the current
  // mode stays.
  const MarkEntrySettings current{m_document.currentKind(), m_document.choicesPerQuestion(),
                                  m_document.ovalWidth(), m_document.ovalHeight()};
  MarkEntryDialog dialog(current, this);
  if (dialog.exec() == QDialog::Accepted) enterMarkEntry(dialog.settings());
}

void SheetwrightWindow::showRegistrationMarkDialog() {
  RegistrationMarkDialog dialog(m_document.markRadius(), this);
  if (dialog.exec() == QDialog::Accepted) enterRegistrationMarks(dialog.radius());
}

void SheetwrightWindow::startMultiToggle() {
  m_interaction.startMultiToggle();
  react({true, std::nullopt});
}

void SheetwrightWindow::startImageArea() {
  m_interaction.startImageArea();
  react({true, std::nullopt});
}

void SheetwrightWindow::startScorePosition() {
  m_interaction.startScorePosition();
  react({true, std::nullopt});
}

// Each of these hands the interaction's own Reaction to react(), in place of the fixed one the
// mode starters use.
void SheetwrightWindow::undo() { react(m_interaction.undo()); }
void SheetwrightWindow::redo() { react(m_interaction.redo()); }
void SheetwrightWindow::enlarge() { react(m_interaction.enlarge()); }
void SheetwrightWindow::shrink() { react(m_interaction.shrink()); }

void SheetwrightWindow::openSupportPage() {
  // The suite's README, installed as its documentation beside the data folder.
  const std::filesystem::path readme = platform::programDataFolder() / ".." / "doc" / "omr" / "README.md";
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(readme.lexically_normal().string())));
}

void SheetwrightWindow::showAbout() {
  QMessageBox::about(
      this, QStringLiteral("バージョン情報"),
      QStringLiteral("Sheetwright: ﾏｰｸｼｰﾄの読取箇所を設定し、ﾏｰｸ情報ﾌｧｲﾙを作ります。"));
}

void SheetwrightWindow::afterOpen(OpenOutcome outcome) {
  // Nothing leaves the mode, view and status as they were; any other outcome resets the
  // interaction and tells the view its picture changed before the refresh.
  if (outcome == OpenOutcome::Nothing) return;
  m_interaction.reset();
  m_view->pictureChanged();
  react({true, std::nullopt});
}

// Every command ends here: first the view update, then the prompt, which itself calls updateTitle.
void SheetwrightWindow::react(const Reaction& reaction) {
  m_view->apply(reaction);
  showPrompt();
}

void SheetwrightWindow::showPrompt() {
  m_status->setText(toQt(m_interaction.prompt()));
  updateTitle();
}

void SheetwrightWindow::updateTitle() {
  // "[*]" is Qt's placeholder for the modified mark; without it in the title, setWindowModified
  // has no visible effect.
  setWindowTitle(toQt(m_files.documentTitle()) + QStringLiteral("[*] - ") +
                 QApplication::applicationDisplayName());
  setWindowModified(m_document.isModified());
}

}  // namespace omr::editor::ui
