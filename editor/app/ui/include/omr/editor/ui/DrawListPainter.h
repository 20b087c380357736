#pragma once
// Paints the interaction's draw list over the picture. Shapes are given in image pixels; the
// painter maps them to the view at 100 / zoom and skips those outside the exposed rectangle.

#include <QPainter>

#include "omr/editor/DrawList.h"

namespace omr::editor::ui {

struct ViewMapping {
  int zoom = 100;  // image pixels per 100 screen pixels
  QPoint scroll;   // screen pixels
  QTransform imageToView() const;
};

void paintDrawList(QPainter& painter, const DrawList& list, const ViewMapping& mapping,
                   const QRect& exposed);

}  // namespace omr::editor::ui
