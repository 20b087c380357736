#pragma once
// Reads the frame SANE has started into a page.

#include <sane/sane.h>

#include "DataSource.h"

namespace omr::twain {

// One single-pass frame (grey or RGB; depth 1, 8 or 16, of which the high byte is kept) until
// end of file; a page of unknown height (a hand scanner) is as long as the data. Three-pass
// colour and read errors are a failed page.
PageOutcome readSanePage(SANE_Handle handle, double dotsPerInch);

}  // namespace omr::twain
