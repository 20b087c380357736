#include "omr/editor/ui/DrawListPainter.h"

#include <QFont>
#include <QPolygon>
#include <algorithm>

#include "omr/editor/ui/QtEditorPrompts.h"

namespace omr::editor::ui {
namespace {

// Labels stay readable as far as the view is zoomed out; ovals drawn narrower than a label
// ("12,3" at that size) go without one rather than under a smudge of text.
constexpr int kMinLabelPixels = 9;
constexpr int kMinLabelledOvalWidth = 16;
constexpr int kOvalsPerLabelPixel = 3;  // label height is a third of the oval width
constexpr int kAreaNumberPixels = 14;
// The score sample is a 50-point font at 96 dpi, in image pixels: the size of the box in which
// a click picks the score up.
constexpr int kScorePixels = 50 * 96 / 72;
constexpr int kLabelWidthLimit = 200;
const QColor kOutline(96, 96, 96);
const QColor kAreaColour(0, 0, 224);
const QColor kRubberLineColour(255, 0, 0);
const QColor kLabelColour(Qt::black);

QColor qtColour(const Rgb& rgb) { return {rgb.red, rgb.green, rgb.blue}; }
QPoint qtPoint(const Point& point) { return {point.x, point.y}; }

QRect ovalRect(const OvalShape& oval) {
  return {oval.centre.x - oval.width / 2, oval.centre.y - oval.height / 2, oval.width, oval.height};
}

QFont gothicFont(int pixels) {
  QFont font(QStringLiteral("IPAGothic"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(std::max(1, pixels));
  return font;
}

void paintOvals(QPainter& painter, const std::vector<OvalShape>& ovals, const QTransform& toView,
                const QRect& visible) {
  painter.setTransform(toView);
  painter.setPen(QPen(kOutline, 0));
  for (const OvalShape& oval : ovals) {
    const QRect box = ovalRect(oval);
    if (!box.intersects(visible)) continue;
    painter.setBrush(qtColour(oval.fill));
    painter.drawEllipse(box);
  }
  // Labels in view pixels, so that the text keeps a readable size at every zoom.
  painter.resetTransform();
  painter.setPen(kLabelColour);
  int fontPixels = -1;
  for (const OvalShape& oval : ovals) {
    const QRect box = ovalRect(oval);
    if (!box.intersects(visible)) continue;
    const QRect inView = toView.mapRect(box);
    if (inView.width() < kMinLabelledOvalWidth) continue;
    const int wanted = std::max(kMinLabelPixels, inView.width() / kOvalsPerLabelPixel);
    if (wanted != fontPixels) painter.setFont(gothicFont(fontPixels = wanted));
    const QPoint anchor = toView.map(qtPoint(oval.labelAnchor));
    painter.drawText(
        QRect(anchor.x(), anchor.y() - inView.height(), kLabelWidthLimit, 2 * inView.height()),
        Qt::AlignLeft | Qt::AlignVCenter, toQt(oval.label));
  }
}

void paintAreas(QPainter& painter, const std::vector<AreaShape>& areas, const QTransform& toView) {
  painter.resetTransform();
  painter.setPen(QPen(kAreaColour, 2));
  painter.setBrush(Qt::NoBrush);
  painter.setFont(gothicFont(kAreaNumberPixels));
  for (const AreaShape& area : areas) {
    QPolygon corners;
    for (const Point& corner : area.corners) corners << toView.map(qtPoint(corner));
    painter.drawPolygon(corners);
    painter.drawText(corners.front() + QPoint(3, kAreaNumberPixels), toQt(area.number));
  }
}

void paintScore(QPainter& painter, const ScoreShape& score, const QTransform& toView) {
  painter.setTransform(toView);
  painter.setPen(Qt::black);
  painter.setFont(gothicFont(kScorePixels));
  painter.drawText(QRect(score.position.x, score.position.y, 4 * kScorePixels, 2 * kScorePixels),
                   Qt::AlignLeft | Qt::AlignTop, toQt(score.text));
}

void paintMarksAndLines(QPainter& painter, const DrawList& list, const QTransform& toView) {
  painter.setTransform(toView);
  painter.setPen(Qt::NoPen);
  painter.setBrush(qtColour(kRegistrationMarkFill));
  for (const DiscShape& disc : list.registrationMarks) {
    painter.drawEllipse(qtPoint(disc.centre), disc.radius, disc.radius);
  }
  painter.setPen(QPen(kRubberLineColour, 0));
  for (const LineShape& line : list.rubberLines) {
    painter.drawLine(qtPoint(line.from), qtPoint(line.to));
  }
}

}  // namespace

QTransform ViewMapping::imageToView() const {
  const double scale = 100.0 / zoom;
  return QTransform::fromTranslate(-scroll.x(), -scroll.y()).scale(scale, scale);
}

void paintDrawList(QPainter& painter, const DrawList& list, const ViewMapping& mapping,
                   const QRect& exposed) {
  const QTransform toView = mapping.imageToView();
  // Shapes reaching into the exposed part from outside it are still painted there.
  const QRect visible = toView.inverted().mapRect(exposed).adjusted(
      -kLabelWidthLimit, -kLabelWidthLimit, kLabelWidthLimit, kLabelWidthLimit);
  painter.setRenderHint(QPainter::Antialiasing);
  paintAreas(painter, list.areas, toView);
  paintOvals(painter, list.ovals, toView, visible);
  paintOvals(painter, list.preview, toView, visible);
  if (list.score) paintScore(painter, *list.score, toView);
  paintMarksAndLines(painter, list, toView);
}

}  // namespace omr::editor::ui
