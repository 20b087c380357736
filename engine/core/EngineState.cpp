#include "EngineState.h"

namespace omr::engine {

void loadLayoutInto(EngineState& state, const std::string& layoutFile) {
  state.results = RunResults{};
  state.options.imageAreaBaseName.clear();
  state.layout = loadLayout(layoutFile);

  const Layout& layout = state.layout;
  EngineOptions& options = state.options;
  options.ovalColorMin = layout.ovalColorMin;
  options.nomarkMin = layout.nomarkMin;
  options.nomarkMinDots = layout.nomarkMinDots;
  options.multiMarkedMultiply = layout.multiMarkedMultiply;
  options.zeroMarkColorMin = layout.zeroMarkColorMin;
  // DEBUG lives in [SYSTEM], which a layout without mark entries never reaches.
  if (layout.systemRead) options.debugFileName = layout.debugFileName;
}

}  // namespace omr::engine
