#pragma once
// The comma lists the engine hands to its clients: entries joined by ",", no trailing comma,
// no blanks.

#include <string>
#include <vector>

#include "EngineState.h"

namespace omr::engine {

std::string joinInts(const std::vector<int>& values);
// One decimal, rounded as printf's "%.1f" does, independent of the process locale.
std::string formatReliability(double value);

// Both texts are empty before the first run of a layout and for a layout without questions.
std::string resultText(const RunResults& results);
std::string reliabilityText(const RunResults& results);

}  // namespace omr::engine
