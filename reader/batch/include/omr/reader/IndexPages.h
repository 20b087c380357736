#pragma once
// The web page written per cut-out image area after a batch run: every sheet's cut-out of that
// area beside its image name and two comment fields, with a button that lists the comments.

#include <string>
#include <vector>

#include "omr/platform/Result.h"
#include "omr/reader/OutputStems.h"

namespace omr::reader {

struct IndexPageRun {
  std::string cutOutFolder;
  std::vector<std::string> inputFiles;  // full paths, in run order
  OutputStems outputStems;              // what each input's cut-outs are named after
  bool twoSided = false;
  int frontImageAreaCount = 0;  // two-sided runs: areas of the front layout
};

// "index_NNN.html" in the cut-out folder.
std::string indexPagePath(const IndexPageRun& run, int area);

// The page's lines (UTF-8, without line ends).
std::vector<std::string> indexPageLines(const IndexPageRun& run, int area);

// Writes the page in Shift_JIS with CR LF line ends, replacing an existing page atomically.
platform::Status writeIndexPage(const IndexPageRun& run, int area);

}  // namespace omr::reader
