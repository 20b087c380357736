#include "omr/editor/LayoutInteraction.h"

namespace omr::editor {

LayoutInteraction::LayoutInteraction(LayoutDocument& document, EditorPrompts& prompts)
    : m_document(document), m_prompts(prompts) {}

void LayoutInteraction::reset() {}
void LayoutInteraction::startMarkEntry(const MarkEntrySettings&) {}
void LayoutInteraction::startRegistrationMarks(int) {}
void LayoutInteraction::startMultiToggle() {}
void LayoutInteraction::startImageArea() {}
void LayoutInteraction::startScorePosition() {}
Reaction LayoutInteraction::undo() { return {}; }
Reaction LayoutInteraction::redo() { return {}; }
Reaction LayoutInteraction::enlarge() { return {}; }
Reaction LayoutInteraction::shrink() { return {}; }
Reaction LayoutInteraction::leftPress(Point, Modifiers) { return {}; }
Reaction LayoutInteraction::mouseMove(Point) { return {}; }
Reaction LayoutInteraction::leftRelease(Point) { return {}; }
Reaction LayoutInteraction::keyPress(Key, Modifiers) { return {}; }
DrawList LayoutInteraction::drawList() const { return {}; }
std::string LayoutInteraction::prompt() const { return {}; }
std::string LayoutInteraction::statusText() const { return {}; }

}  // namespace omr::editor
