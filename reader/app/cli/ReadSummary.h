#pragma once
// What omrex-cli prints after reading: how many sheets, how many could not be read, and which
// cells a teacher should look at before trusting the grades.

#include <string>

#include "omr/reader/ResultTables.h"

namespace omr::reader::cli {

// The summary of a freshly read and coloured table, one line per finding: the counts, then up
// to 20 places (sheet/question) of the doubtful cells (light red, light cyan, grey) and of the
// single-answer cells with two or more marks, every sheet read as a scaled or distorted print, and
// every sheet that read entirely blank.
std::string readSummary(const ResultTables& tables);

}  // namespace omr::reader::cli
