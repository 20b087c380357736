#pragma once
// The renaming window: saves a copy of every scan (or return image) of the last run under a
// name made of its readings. The work is RenameImages'; the window holds the pattern, prefix
// and postfix boxes and the two run buttons. It does not block the result panel.

#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "omr/reader/BatchRun.h"
#include "omr/reader/ImageTools.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/Settings.h"
#include "omr/reader/UserPrompts.h"

class QLineEdit;
class QPushButton;

namespace omr::reader::ui {

class frmRename : public QWidget {
  Q_OBJECT

 public:
  // `workFolder` keeps the log of the last renaming.
  frmRename(const ResultTables& tables, const Settings& settings, UserPrompts& prompts,
            const RunWideState& run, ImageTools& tools, std::filesystem::path workFolder,
            QWidget* parent = nullptr);

  // The return images of the last save, one per scan ("" where one failed): what the return
  // images' run button copies. The button is offered only while there are some.
  void setReturnImages(std::vector<std::string> images);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* buildPatternFrame();
  QWidget* buildFixedTextFrame();
  QWidget* buildRunFrame();
  QPushButton* runButton(const char* name, QWidget* parent);
  void run(const std::vector<std::string>& sources, bool returnImages);
  void unload();

  const ResultTables& m_tables;
  const Settings& m_settings;
  UserPrompts& m_prompts;
  const RunWideState& m_run;
  ImageTools& m_tools;
  std::filesystem::path m_workFolder;
  std::vector<std::string> m_returnImages;
  QLineEdit* txtPattern = nullptr;
  QLineEdit* txtPrefix = nullptr;
  QLineEdit* txtPostfix = nullptr;
  QPushButton* btnRenameFeedbackRun = nullptr;
};

}  // namespace omr::reader::ui
