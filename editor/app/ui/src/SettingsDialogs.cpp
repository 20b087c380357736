/*
 * Builds the two modal settings dialogs the window opens before an entry mode: one for the answer
 * kind, choice count and oval size of new questions, and one for the registration-mark radius.
 * Both share one shape: a titled form with a minimum width, their spin boxes, a note row, then OK
 * and Cancel wired to accept and reject. The caller runs exec() and reads the values back only
 * after acceptance, and the spin-box ranges bound what can come back.
 */
#include "omr/editor/ui/SettingsDialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

#include "omr/editor/ui/QtEditorPrompts.h"
#include "omr/layout/MarkKinds.h"

namespace omr::editor::ui {
namespace {

// Spin-box limits: the user cannot type past them, and a starting value outside them is shown
// clamped, so a document holding 0 choices opens the dialog at 1.
constexpr int kMinChoices = 1;
constexpr int kMaxChoices = 999;
constexpr int kMinOvalSize = 4;
constexpr int kMaxOvalWidth = 99;
constexpr int kMaxOvalHeight = 999;
// The size keys keep the radius at 5 or more; the field allows what the layout file can hold.
constexpr int kMinRadius = 5;
constexpr int kMaxRadius = 999;
// Wide enough that the window manager shows the whole caption.
constexpr int kMinDialogWidth = 320;

// The range goes in before the value, because setValue clamps to the range in force at that
// moment; with the default 0..99 range first, an oval height of 120 would come back as 99.
QSpinBox* spinBox(int minimum, int maximum, int value, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setRange(minimum, maximum);
  box->setValue(value);
  return box;
}

// Constructing the form with the dialog as parent makes it the dialog's layout, and rows then
// appear in the order they are added.
QFormLayout* dialogLayout(QDialog* dialog, const QString& title) {
  dialog->setWindowTitle(title);
  dialog->setMinimumWidth(kMinDialogWidth);
  return new QFormLayout(dialog);
}

// The usage note under the fields, then OK and Cancel.
void finishLayout(QDialog* dialog, QFormLayout* form, const QString& note) {
  form->addRow(new QLabel(note, dialog));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  form->addRow(buttons);
}

}  // namespace

MarkEntryDialog::MarkEntryDialog(const MarkEntrySettings& current, QWidget* parent)
    : QDialog(parent) {
  QFormLayout* form = dialogLayout(this, QStringLiteral("ﾏｰｸ読取箇所設定"));
  m_kind = new QComboBox(this);
  // Items are added in kind order from 0, so a combo index is the kind number itself, both when it
  // is set from current.kind and when settings() reads it back.
  for (int kind = 0; kind < layout::kMarkKindCount; ++kind) {
    m_kind->addItem(toQt(layout::markKindName(kind)));
  }
  m_kind->setCurrentIndex(current.kind);
  m_choices = spinBox(kMinChoices, kMaxChoices, current.choices, this);
  m_ovalWidth = spinBox(kMinOvalSize, kMaxOvalWidth, current.ovalWidth, this);
  m_ovalHeight = spinBox(kMinOvalSize, kMaxOvalHeight, current.ovalHeight, this);
  form->addRow(QStringLiteral("回答種別"), m_kind);
  form->addRow(QStringLiteral("選択肢数"), m_choices);
  form->addRow(QStringLiteral("ﾏｰｸ横幅"), m_ovalWidth);
  form->addRow(QStringLiteral("ﾏｰｸ縦幅"), m_ovalHeight);
  finishLayout(this, form, QStringLiteral("(A,S,W,Zｷｰで随時ｻｲｽﾞ調節可能)"));
}

// Meant to be read after exec() returns Accepted; the fields follow MarkEntrySettings' order:
// kind, choices, width, height.
MarkEntrySettings MarkEntryDialog::settings() const {
  return {m_kind->currentIndex(), m_choices->value(), m_ovalWidth->value(), m_ovalHeight->value()};
}

RegistrationMarkDialog::RegistrationMarkDialog(int radius, QWidget* parent) : QDialog(parent) {
  QFormLayout* form = dialogLayout(this, QStringLiteral("基準点設定"));
  // A radius outside 5..999 appears clamped into that range, so accepting the dialog unchanged can
  // still hand the caller a different radius.
  m_radius = spinBox(kMinRadius, kMaxRadius, radius, this);
  form->addRow(QStringLiteral("基準点半径"), m_radius);
  finishLayout(this, form, QStringLiteral("(D,F ｷｰで随時ｻｲｽﾞ調節可能)"));
}

int RegistrationMarkDialog::radius() const { return m_radius->value(); }

}  // namespace omr::editor::ui
