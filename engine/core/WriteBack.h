#pragma once

#include <string>

#include "EngineState.h"
#include "omr/platform/Result.h"

namespace omr::engine {

// After a successful run the engine stores the values it owns back into the layout file:
// the registration marks (as exchanged at the start of the run), the mark rate, the oval sizes
// (twice the kept halves, so odd sizes become even) and the oval threshold range. A
// write-protected layout file is skipped (success); a writable one keeps its mode and owner.
platform::Status writeBackLayout(const std::string& layoutFile, const EngineState& state);

}  // namespace omr::engine
