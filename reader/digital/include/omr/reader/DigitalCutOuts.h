#pragma once
// Which scan and which cut-out file belong to a sheet and an image area of the last run.
// Areas are numbered from 0 over both sides: the front's first, then the back's.

#include <string>

#include "omr/reader/BatchRun.h"

namespace omr::reader {

// The scan sheet `sheet` (from 1) shows area `area` on: input image k one-sided, image 2k - 1
// for a front area and 2k for a back area two-sided. Empty when the run has no such image.
std::string scanOfSheet(const RunWideState& run, int area, int sheet);

// The area's number within its own side: the cut-out names count each side from 0.
int areaNumberOnSide(const RunWideState& run, int area);

// The cut-out file name (no folder): the scan's output stem, "_", the area's number on its
// side in three digits, ".jpg". Empty when the run has no such scan.
std::string cutOutFileName(const RunWideState& run, int area, int sheet);

}  // namespace omr::reader
