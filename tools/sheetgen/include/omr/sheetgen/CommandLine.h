#pragma once
// The sheetgen command line.

#include <string>
#include <vector>

#include "omr/platform/Result.h"
#include "omr/sheetgen/Generator.h"

namespace omr::sheetgen {

struct CommandLine {
  GeneratorOptions options;
  bool help = false;
};

// Arguments without the program name. Question numbers are 1-based, as printed on the sheet.
platform::Result<CommandLine> parseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsage;

}  // namespace omr::sheetgen
