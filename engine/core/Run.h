#pragma once

#include <string>

#include "EngineState.h"

namespace omr::engine {

struct RunOutcome {
  int status = 0;        // 0, or -2 image not loadable, -3 registration marks not found
  int rotatedFlag = 0;   // 1 when the sheet was read turned by 180 degrees
};

// One recognition of an image against the loaded layout; fills the state's geometry and results.
RunOutcome runSheet(EngineState& state, const std::string& imageFile);

}  // namespace omr::engine
