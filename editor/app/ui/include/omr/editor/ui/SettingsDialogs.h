#pragma once
// The two dialogs of the processing menu: "ﾏｰｸ読取箇所設定" (kind, choices and oval size of the
// next questions) and "基準点設定" (registration-mark radius).

#include <QComboBox>
#include <QDialog>
#include <QSpinBox>

#include "omr/editor/LayoutInteraction.h"

namespace omr::editor::ui {

class MarkEntryDialog : public QDialog {
  Q_OBJECT
 public:
  MarkEntryDialog(const MarkEntrySettings& current, QWidget* parent);
  MarkEntrySettings settings() const;

 private:
  QComboBox* m_kind;
  QSpinBox* m_choices;
  QSpinBox* m_ovalWidth;
  QSpinBox* m_ovalHeight;
};

class RegistrationMarkDialog : public QDialog {
  Q_OBJECT
 public:
  RegistrationMarkDialog(int radius, QWidget* parent);
  int radius() const;

 private:
  QSpinBox* m_radius;
};

}  // namespace omr::editor::ui
