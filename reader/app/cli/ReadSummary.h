#pragma once
// What omrex-cli prints after reading: how many sheets, how many could not be read, and which
// cells a teacher should look at before trusting the grades.

#include "omr/reader/ResultTables.h"

namespace omr::reader::cli {

// Prints the summary of a freshly read and coloured table to stdout.
void printReadSummary(const ResultTables& tables);

}  // namespace omr::reader::cli
