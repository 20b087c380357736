#include "Run.h"

namespace omr::engine {

RunOutcome runSheet(EngineState& /*state*/, const std::string& /*imageFile*/) {
  // Image decoding is not wired in yet, so no image can be loaded.
  return RunOutcome{-2, 0};
}

}  // namespace omr::engine
