#pragma once

#include <string>

#include "EngineState.h"

namespace omr::engine {

// One recognition of an image against the loaded layout: decode, find the registration marks
// (turning the sheet and widening the search when needed), derive the geometry and decide every
// question into the state. Returns 0, -2 (image not loadable) or -3 (marks not found).
// rotatedFlag is the calling object's flag: cleared when the mark search starts and set while
// the sheet is read turned by 180 degrees; a run that fails to load its image leaves it alone.
int runSheet(EngineState& state, const std::string& imageFile, int& rotatedFlag);

}  // namespace omr::engine
