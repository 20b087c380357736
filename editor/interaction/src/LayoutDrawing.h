#pragma once
// The shapes of the document's layout, as the view paints them over the image.

#include <string>

#include "omr/editor/DrawList.h"
#include "omr/editor/LayoutDocument.h"

namespace omr::editor {

// "%d,%d" or "%d,%c": question + 1 and the choice's label in the alphabet of its kind, which
// repeats after its last letter. Kind 8 shows its "+" as "±".
std::string ovalLabel(const MarkRecord& record);

OvalShape ovalShape(const MarkRecord& record, int width, int height, bool multiAnswer);

// Image areas, ovals, the score and the placed registration marks.
DrawList documentDrawing(const LayoutDocument& document);

}  // namespace omr::editor
