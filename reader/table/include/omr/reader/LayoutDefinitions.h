#pragma once
// The answer ovals and image areas of the layout file(s), as the result panel keeps them.

#include <filesystem>
#include <vector>

#include "omr/reader/ResultTables.h"

namespace omr::reader {

struct LayoutDefinitions {
  std::vector<MarkDefinition> marks;
  std::vector<ImageAreaDefinition> imageAreas;
};

// Every MARK<n> entry of [MARK] and IMAGEAREA<n> entry of [IMAGEAREA], in file order. An entry
// that is not exactly five (eight) whole numbers gives a record of zeros. The back layout's
// records follow the front's, their question (area) numbers raised by the last front record's
// number plus one. A missing file has no entries.
LayoutDefinitions readLayoutDefinitions(const LayoutFiles& files);

}  // namespace omr::reader
