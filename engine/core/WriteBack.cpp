/*
 * Gathers the registration-mark values and the oval values as text under their keys. They go to
 * sections ZEROMARK and MARK, in that order, and are stored with one writeProfileStrings call
 * whose status is returned.
 */
#include "WriteBack.h"

#include <utility>
#include <vector>

#include "omr/layout/CNumbers.h"
#include "omr/platform/Profile.h"

namespace omr::engine {

using layout::cGcvt;

platform::Status writeBackLayout(const std::string& layoutFile, const EngineState& state) {
  // A layout its owner made read-only keeps its values: the write-back only remembers them.
  if (platform::isWriteProtected(layoutFile)) return platform::success();
  const Layout& layout = state.layout;
  const auto& marks = layout.zeroMarks;
  // Marks are written as exchanged by the run, so mark 2 and mark 3 may swap places in the file.
  // The rate goes through cGcvt with 7 as its digit argument.
  const std::vector<std::pair<const char*, std::string>> zeroMarkKeys = {
      {"ZEROMARK_RADIUS", std::to_string(layout.zeroMarkRadius)},
      {"ZEROMARK1_X", std::to_string(marks[0].x)},
      {"ZEROMARK1_Y", std::to_string(marks[0].y)},
      {"ZEROMARK2_X", std::to_string(marks[1].x)},
      {"ZEROMARK2_Y", std::to_string(marks[1].y)},
      {"ZEROMARK3_X", std::to_string(marks[2].x)},
      {"ZEROMARK3_Y", std::to_string(marks[2].y)},
      {"ZEROMARK_RATE", cGcvt(layout.zeroMarkRate, 7)},
  };
  const std::vector<std::pair<const char*, std::string>> markKeys = {
      {"OVALMARK_WIDTH", std::to_string(layout.ovalHalfWidth * 2)},
      {"OVALMARK_HEIGHT", std::to_string(layout.ovalHalfHeight * 2)},
      {"OVALMARK_COLOR_MIN", std::to_string(state.options.ovalColorMin)},
      {"OVALMARK_COLOR_MAX", std::to_string(layout.ovalColorMax)},
  };
  std::vector<platform::ProfileEntry> entries;
  for (const auto& [key, value] : zeroMarkKeys) entries.push_back({"ZEROMARK", key, value});
  for (const auto& [key, value] : markKeys) entries.push_back({"MARK", key, value});
  return platform::writeProfileStrings(layoutFile, entries);
}

}  // namespace omr::engine
