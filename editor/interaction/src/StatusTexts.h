#pragma once
// The status bar's prompt for each mode and state, and the position line.

#include <string>

#include "omr/editor/LayoutDocument.h"
#include "omr/editor/LayoutInteraction.h"

namespace omr::editor {

// `questionCount` is the document's: the prompts of mark entry name the next question.
std::string promptText(Mode mode, int state, int questionCount);

// "%s(%d,%d)%s%s%s": the prompt, the cursor's image position, then the first point, the end
// point and the tilt, each shown as unset where it is.
std::string positionLine(const std::string& prompt, Point cursor, Point first, Point end,
                         double tilt);

}  // namespace omr::editor
