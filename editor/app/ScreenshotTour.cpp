#include "ScreenshotTour.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScrollBar>

#include "omr/editor/ui/LayoutView.h"
#include "omr/editor/ui/QtEditorPrompts.h"
#include "omr/editor/ui/SheetwrightWindow.h"

namespace omr::editor::app {
namespace {

using ui::SheetwrightWindow;

// Shows nothing and answers every question so that nothing is lost or changed on disk.
class SilentPrompts : public FilePrompts, public EditorPrompts {
 public:
  void showMessage(const UserMessage&) override {}
  SaveAnswer askSaveChanges(std::string_view) override { return SaveAnswer::No; }
  std::optional<std::filesystem::path> chooseSavePath(const std::filesystem::path&) override {
    return std::nullopt;
  }
  bool askYesNo(std::string_view, std::string_view) override { return false; }
};

constexpr QSize kWindowSize(1280, 960);
constexpr int kOverviewZoom = 200;
constexpr int kQuestionsKeptForEntry = 10;
constexpr int kPreviewShortfall = 40;  // image pixels

// The mouse as a person moves it, so that the view converts and reports as it does then.
void sendMouse(ui::LayoutView& view, QEvent::Type type, Point image) {
  const QPoint local = view.viewportPoint(image);
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, local, view.viewport()->mapToGlobal(local), button, held, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &event);
}

// The window as the tour shows it: nothing asked, the sample layout imported over the scan.
struct SampleWindow {
  SilentPrompts prompts;
  SheetwrightWindow window{&prompts, &prompts};

  bool open(const QString& scan, const QString& layout) {
    window.resize(kWindowSize);
    window.show();
    return window.openFile(ui::pathFromQt(scan)) == OpenOutcome::ImageOpened &&
           window.openFile(ui::pathFromQt(layout)) == OpenOutcome::LayoutImported;
  }
  bool save(const QString& file) {
    QApplication::processEvents();
    return window.grab().save(file);
  }
};

// The first and last oval of a question, as the imported layout has them.
struct QuestionEnds {
  Point first;
  Point last;
  int choices = 0;
};

QuestionEnds questionEnds(const LayoutDocument& document, int question) {
  QuestionEnds ends;
  for (const MarkRecord& record : document.marks()) {
    if (record.question != question) continue;
    if (ends.choices++ == 0) ends.first = {record.x, record.y};
    ends.last = {record.x, record.y};
  }
  return ends;
}

bool overview(const QString& folder, const QString& scan, const QString& layout) {
  SampleWindow sample;
  if (!sample.open(scan, layout)) return false;
  while (sample.window.interaction().zoom() < kOverviewZoom) {
    sample.window.action("縮小(&S)")->trigger();
  }
  return sample.save(folder + "/sheetwright-layout.png");
}

// Questions after the tenth are taken back, then the eleventh is entered again: its first
// choice clicked and the cursor short of its last choice, so the preview shows its ovals
// following the cursor rather than the printed ones.
bool entry(const QString& folder, const QString& scan, const QString& layout) {
  SampleWindow sample;
  if (!sample.open(scan, layout)) return false;
  SheetwrightWindow& window = sample.window;
  const LayoutDocument& document = window.document();
  const QuestionEnds ends = questionEnds(document, kQuestionsKeptForEntry);
  if (ends.choices < 2) return false;
  for (int q = document.questionCount(); q > kQuestionsKeptForEntry; --q) {
    window.action("ﾏｰｸ指定操作のUNDO(&U)")->trigger();
  }
  window.enterMarkEntry(
      {document.currentKind(), ends.choices, document.ovalWidth(), document.ovalHeight()});

  ui::LayoutView& view = *window.view();
  view.horizontalScrollBar()->setValue(ends.first.x - view.viewport()->width() / 3);
  view.verticalScrollBar()->setValue(ends.first.y - view.viewport()->height() / 2);
  sendMouse(view, QEvent::MouseButtonPress, ends.first);
  sendMouse(view, QEvent::MouseButtonRelease, ends.first);
  sendMouse(view, QEvent::MouseMove, {ends.last.x - kPreviewShortfall, ends.last.y});
  return sample.save(folder + "/sheetwright-entry.png");
}

}  // namespace

int saveScreenshots(const QString& folder, const QString& scan, const QString& layout) {
  QDir().mkpath(folder);
  const bool saved = overview(folder, scan, layout) && entry(folder, scan, layout);
  return saved ? 0 : 1;
}

}  // namespace omr::editor::app
