/*
 * Converts between window client positions and image positions using the scroll offset and a zoom
 * in percent. Integer division truncates, so a round trip can drift: (3,7) at zoom 150 goes to
 * (4,10) and back to (2,6).
 */
#include "omr/editor/ViewScale.h"

namespace omr::editor {

Point imageFromView(Point client, Point scroll, int zoom) {
  return {(client.x + scroll.x) * zoom / 100, (client.y + scroll.y) * zoom / 100};
}

Point viewFromImage(Point image, Point scroll, int zoom) {
  return {image.x * 100 / zoom - scroll.x, image.y * 100 / zoom - scroll.y};
}

}  // namespace omr::editor
