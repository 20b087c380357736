/*
 * Maps a sheet and an image area to the input scan that shows it and to that scan's cut-out file
 * name. cutOutFileName builds on scanOfSheet and areaNumberOnSide, and both rest on isBackArea's
 * split of the area numbers.
 */
#include "omr/reader/DigitalCutOuts.h"

#include <cstdio>

#include "omr/reader/OutputStems.h"

namespace omr::reader {
namespace {

bool isBackArea(const RunWideState& run, int area) {
  // One-sided runs have no back, so every area counts as a front one, even past
  // frontImageAreaCount.
  return run.twoSided && area >= run.frontImageAreaCount;
}

}  // namespace

std::string scanOfSheet(const RunWideState& run, int area, int sheet) {
  int image = sheet;
  // Two-sided, sheet 2 is images 3 (front) and 4 (back): fronts take the odd images.
  if (run.twoSided) image = isBackArea(run, area) ? 2 * sheet : 2 * sheet - 1;
  if (image < 1 || image > static_cast<int>(run.inputFiles.size())) return {};
  return run.inputFiles[static_cast<std::size_t>(image - 1)];
}

int areaNumberOnSide(const RunWideState& run, int area) {
  return isBackArea(run, area) ? area - run.frontImageAreaCount : area;
}

std::string cutOutFileName(const RunWideState& run, int area, int sheet) {
  const std::string scan = scanOfSheet(run, area, sheet);
  if (scan.empty()) return {};
  char number[16];
  // With two front areas, back area 3 is number 1 on its side and gives "_001.jpg".
  std::snprintf(number, sizeof number, "_%03d.jpg", areaNumberOnSide(run, area));
  return outputStemOf(run.outputStems, scan) + number;
}

}  // namespace omr::reader
