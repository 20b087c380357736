// sheetgen: synthetic answer sheets for tests, benchmarks and samples.

#include <cstdio>
#include <string>
#include <vector>

#include "omr/sheetgen/CommandLine.h"
#include "omr/sheetgen/Generator.h"
#include "omr/platform/Version.h"

// Runs the generator from the command line. A lone --version prints the suite version. A parse
// error prints its message and the usage, then exits 2. --help prints the usage and exits 0. A
// generation failure exits 1. On success, each non-empty path among layout, image and expected is
// printed, one per line; with layout-only, the image and expected paths stay empty.
int main(int argc, char** argv) {
  using namespace omr::sheetgen;
  if (argc == 2 && std::string(argv[1]) == "--version") return std::printf("sheetgen %s\n", omr::kVersion), 0;
  const auto line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line) {
    std::fprintf(stderr, "sheetgen: %s\n%s", line.error().message.c_str(), kUsage);
    return 2;
  }
  if (line->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const auto files = writeSheetFiles(line->options);
  if (!files) {
    std::fprintf(stderr, "sheetgen: %s\n", files.error().message.c_str());
    return 1;
  }
  for (const auto& path : {files->layout, files->image, files->expected}) {
    if (!path.empty()) std::printf("%s\n", path.c_str());
  }
  return 0;
}
