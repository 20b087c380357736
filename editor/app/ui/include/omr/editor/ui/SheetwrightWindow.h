#pragma once
// The layout editor's main window: the menus, the view, the status bar, drops and the
// questions before unsaved changes would be lost. The work is done by the document, the file
// commands and the interaction; this window only binds them to widgets.

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <memory>

#include "omr/editor/DocumentFiles.h"
#include "omr/editor/LayoutInteraction.h"

namespace omr::editor::ui {

class LayoutView;
class QtEditorPrompts;

class SheetwrightWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Prompts default to Qt message boxes and dialogs; tests and screenshots pass their own.
  explicit SheetwrightWindow(FilePrompts* filePrompts = nullptr,
                             EditorPrompts* editorPrompts = nullptr);
  ~SheetwrightWindow() override;

  // An image or a layout file, as if chosen in a dialog or dropped.
  OpenOutcome openFile(const std::filesystem::path& path);
  // Saves without the dialog; false (after the message) when it failed.
  bool saveTo(const std::filesystem::path& path);

  // What the two dialogs of the processing menu do on OK.
  void enterMarkEntry(const MarkEntrySettings& settings);
  void enterRegistrationMarks(int radius);

  const LayoutDocument& document() const { return m_document; }
  LayoutInteraction& interaction() { return m_interaction; }
  LayoutView* view() const { return m_view; }
  // The menu entry with this text (without its "&"), for tests and screenshots.
  QAction* action(const QString& text) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildMenus();
  void buildFileMenu();
  void buildProcessingMenu();
  void buildViewMenu();
  void buildHelpMenu();
  QAction* addAction(QMenu* menu, const QString& text, void (SheetwrightWindow::*slot)());

  void chooseImage();
  void chooseLayout();
  void save();
  void showMarkEntryDialog();
  void showRegistrationMarkDialog();
  void startMultiToggle();
  void startImageArea();
  void startScorePosition();
  void undo();
  void redo();
  void enlarge();
  void shrink();
  void openSupportPage();
  void showAbout();

  void afterOpen(OpenOutcome outcome);
  void react(const Reaction& reaction);
  void showPrompt();
  void updateTitle();

  LayoutDocument m_document;
  std::unique_ptr<QtEditorPrompts> m_qtPrompts;
  LayoutInteraction m_interaction;
  DocumentFiles m_files;
  LayoutView* m_view;
  QLabel* m_status;
};

}  // namespace omr::editor::ui
