#pragma once
// The option call: one named action that sets a tuning value or output name, or reports a
// diagnostic of the loaded layout or the last run.

#include <cstdint>
#include <optional>
#include <string>

#include "EngineState.h"

namespace omr::engine {

struct OptionRequest {
  std::string action;  // compared exactly, case included
  std::int32_t value = 0;
  std::string valueText;
  int rotatedFlag = 0;  // the calling object's rotated flag, for "chk_rotate"
};

// Only the outputs an action defines are set; the caller leaves the others as they were.
struct OptionReply {
  std::optional<std::int32_t> retValue;
  std::optional<std::string> retValueText;
  std::optional<std::int32_t> ret;
};

// Unknown actions do nothing and return an empty reply.
OptionReply applyOption(EngineState& state, const OptionRequest& request);

}  // namespace omr::engine
