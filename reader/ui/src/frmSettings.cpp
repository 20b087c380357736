/*
 * Builds a settings window from a fixed table of groups and binds each control to a named entry in
 * the shared Settings object. `groups()` lists each group's controls, and the constructor turns
 * each group into one row with a 既定値 button. Every user edit writes its setting at once; there is
 * no apply or cancel step. For each control the constructor also stores a refresher that reads the
 * setting back into the widget, and `refresh()` runs them all. Closing the window or pressing
 * Escape only hides it.
 */
#include "omr/reader/ui/frmSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "omr/reader/ComboLists.h"
#include "omr/reader/DefaultButtons.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/ui/QtPrompts.h"

namespace omr::reader::ui {
namespace {

// Picks the widget the constructor builds: a checkbox, a 60-pixel line edit, or an editable combo
// filled from `comboEntries`.
enum class Kind { Check, Text, Combo };

// One control of a group: what it edits, its caption before it, its text after it, its tip.
struct Control {
  Kind kind;
  std::string_view setting;
  // For Check this is the checkbox's own text; for Text and Combo it becomes a separate label, and
  // an empty string adds no label.
  const char* caption;
  const char* after;
  const char* tip;
};

struct Group {
  const char* caption;
  std::vector<Control> controls;
  // Chooses which defaults the group's 既定値 button restores, and through `buttonName` gives that
  // button its object name.
  DefaultButton button;
};

// Entry order is layout order: groups stack top to bottom, and each group's controls run left to
// right in one row.
std::vector<Group> groups() {
  using namespace setting;
  return {
      {"読み取り動作設定",
       {{Kind::Check, kChkTen, "10→0変換 （回答種別 1～99形式用）", "", "10を0に変換して結果表示"},
        {Kind::Check, kChkTrans, "転置書出", "", "行と列を転置して保存"},
        {Kind::Check, kChkRotate, "画像回転", "",
         "ｽｷｬﾝ画像を強制的に180°回転して表示(通常、使用する必要はありません)"}},
       DefaultButton::Read},
      {"デジタル採点画像（切り出し画像）設定",
       {{Kind::Combo, kComboImageSize, "画像縮小比率", "%  (既定値=75)", "切り出し画像の画像縮小比率"},
        {Kind::Combo, kComboSharpenRate, "くっきり化度合", "(既定値=30)", "切り出し画像のくっきり化(エッジ強調)度合"}},
       DefaultButton::Image},
      {"単一選択問題の複数ﾏｰｸﾁｪｯｸ",
       {{Kind::Check, kChkMultiMarked, "有効", "", "検出時、結果表示画面で灰色表示"},
        {Kind::Text, kTxtMultiMarked, "判定しきい値", "(既定値=2.0)", ""}},
       DefaultButton::MultiMarked},
      {"単一選択問題のﾏｰｸ無しﾁｪｯｸ (ﾊﾟｰｾﾝﾄ)",
       {{Kind::Text, kTxtNoMarkedPer, "判定しきい値", "(既定値=10)",
         "単一選択問題でマーク無しと判定される塗りつぶし面積割合"}},
       DefaultButton::NoMarked},
      {"PDF→JPEG変換",
       {{Kind::Combo, kComboRotateAngle, "画像回転(度)", "(既定値=なし)", "JPEG画像の回転角度"}},
       DefaultButton::Rotate},
      {"基準点ﾏｰｸの濃さ",
       {{Kind::Text, kZeroColor, "判定しきい値", "(既定値=150)",
         "基準点ﾏｰｸが薄い場合は値を大きくしてください (最大=255)"}},
       DefaultButton::ZeroColor},
      {"JPEG回転",
       {{Kind::Combo, kComboImageRotate, "画像回転(度)", "(既定値=-90)", "画像の回転角度"}},
       DefaultButton::ImageRotate},
      {"答案返却 (画像＆PDF作成)",
       {{Kind::Check, kChkFeedbackValid, "有効", "", "答案返却用の画像＆PDFを作成する"},
        {Kind::Check, kChkFeedbackMaruBatsu, "○×", "", "○×印字"},
        {Kind::Check, kChkFeedbackScore, "点数   (X=", "", ""},
        {Kind::Text, kTxtFeedbackScoreX, "", ",Y=", "点数X座標　例=200"},
        {Kind::Text, kTxtFeedbackScoreY, "", ",ｻｲｽﾞ=", "点数Y座標 例=200"},
        {Kind::Text, kTxtFeedbackScoreSize, "", ") (空白=自動)", "点数サイズ 例=80"},
        {Kind::Check, kChkFeedbackAnswer, "正答", "", "正答印字"},
        {Kind::Check, kChkFeedbackRename, "ﾌｧｲﾙ名変換パネル表示", "", ""},
        {Kind::Text, kTxtFeedbackResize, "画像品質", "%  (既定値=30)", "返却画像の品質 (画像縮小比率)"}},
       DefaultButton::Feedback},
  };
}

}  // namespace

// `Qt::Window` keeps the form a top-level window even with a parent. No widget is filled from the
// settings here, so `refresh()` must run before the values show.
frmSettings::frmSettings(Settings& settings, QWidget* parent) : QWidget(parent, Qt::Window), m_settings(settings) {
  setWindowTitle("各種設定");
  auto* layout = new QVBoxLayout(this);
  for (const Group& group : groups()) {
    auto* box = new QGroupBox(group.caption, this);
    auto* row = new QHBoxLayout(box);
    for (const Control& control : group.controls) {
      const std::string_view name = control.setting;
      if (control.kind == Kind::Check) {
        auto* check = new QCheckBox(control.caption, box);
        check->setToolTip(control.tip);
        connect(check, &QCheckBox::toggled, this, [this, name](bool on) { m_settings.setChecked(name, on); });
        // The captured widget is a child of the group box, which is a child of this form, so it
        // lives as long as the refreshers.
        m_refreshers.push_back([this, check, name] { check->setChecked(m_settings.isChecked(name)); });
        row->addWidget(check);
      } else {
        // Empty captions let controls chain into one sentence. In the feedback group, for example,
        // "点数   (X=" is followed by a box with after ",Y=", another with ",ｻｲｽﾞ=", and a third
        // with ") (空白=自動)".
        if (*control.caption) row->addWidget(new QLabel(control.caption, box));
        if (control.kind == Kind::Text) {
          auto* text = new QLineEdit(box);
          text->setToolTip(control.tip);
          text->setFixedWidth(60);
          // `textEdited` fires only on user typing, so a refresher's `setText` does not write the
          // value back.
          connect(text, &QLineEdit::textEdited, this, [this, name](const QString& t) { m_settings.setText(name, fromQt(t)); });
          m_refreshers.push_back([this, text, name] { text->setText(toQt(m_settings.text(name))); });
          row->addWidget(text);
        } else {
          auto* combo = new QComboBox(box);
          combo->setEditable(true);
          combo->setToolTip(control.tip);
          for (const std::string_view entry : comboEntries(name)) combo->addItem(toQt(entry));
          connect(combo, &QComboBox::currentTextChanged, this, [this, name](const QString& t) { m_settings.setText(name, fromQt(t)); });
          m_refreshers.push_back([this, combo, name] { combo->setCurrentText(toQt(m_settings.text(name))); });
          row->addWidget(combo);
        }
      }
      if (*control.after) row->addWidget(new QLabel(control.after, box));
    }
    // The stretch pushes the 既定値 button to the right end of each row.
    row->addStretch(1);
    auto* defaults = new QPushButton("既定値", box);
    defaults->setToolTip("既定値に戻す");
    defaults->setObjectName(toQt(buttonName(group.button)));
    // The button is captured by value because `group` belongs to the temporary vector from
    // `groups()`.
    connect(defaults, &QPushButton::clicked, this, [this, button = group.button] {
      restoreDefaults(m_settings, button);
      // `restoreDefaults` changes only the stored settings; `refresh()` then re-reads every
      // control on the form, not just this group.
      refresh();
    });
    row->addWidget(defaults);
    layout->addWidget(box);
  }
  auto* btnOK = new QPushButton("閉じる", this);
  btnOK->setObjectName("btnOK");
  connect(btnOK, &QPushButton::clicked, this, &QWidget::hide);
  layout->addWidget(btnOK, 0, Qt::AlignRight);
}

void frmSettings::refresh() {
  for (const auto& refresher : m_refreshers) refresher();
}

void frmSettings::keyPressEvent(QKeyEvent* event) {
  // Escape acts like the 閉じる button; every other key takes the default handling.
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

// The window object stays alive, so a later `show()` brings back the same form.
void frmSettings::closeEvent(QCloseEvent* event) {
  hide();
  event->ignore();  // only hidden: the controls keep their values
}

}  // namespace omr::reader::ui
