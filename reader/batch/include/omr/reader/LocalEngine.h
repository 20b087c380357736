#pragma once
// An engine session in this process with its own engine state: the same readings as the
// component, but independent of every other engine, so that workers can read side by side.

#include <memory>

#include "omr/reader/ReadingEngine.h"

namespace omr::reader {

std::unique_ptr<ReadingEngine> createLocalEngine();

}  // namespace omr::reader
