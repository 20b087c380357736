#pragma once
// The settings panel "各種設定": every control edits a value of the live settings; closing only
// hides the panel.

#include <functional>
#include <vector>

#include <QWidget>

#include "omr/reader/Settings.h"

namespace omr::reader::ui {

class frmSettings : public QWidget {
  Q_OBJECT

 public:
  explicit frmSettings(Settings& settings, QWidget* parent = nullptr);
  // Puts the settings' current values into the controls.
  void refresh();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;  // Esc closes

 private:
  Settings& m_settings;
  std::vector<std::function<void()>> m_refreshers;  // one per control
};

}  // namespace omr::reader::ui
