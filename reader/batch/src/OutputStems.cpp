/*
 * Gives each distinct input file a stem for its output names. The stem is the file's base name, or
 * base-N when an earlier file already got that base.
 */
#include "omr/reader/OutputStems.h"

#include <set>

#include "omr/reader/PathNames.h"

namespace omr::reader {

OutputStems outputStemsOf(const std::vector<std::string>& inputFiles) {
  // Every scan's own base name is reserved first, so that no numbered stem takes it.
  std::set<std::string> taken;
  for (const std::string& file : inputFiles) taken.insert(baseName(file));
  std::set<std::string> given;
  OutputStems stems;
  for (const std::string& file : inputFiles) {
    // A path listed twice keeps the stem it got first.
    if (stems.contains(file)) continue;
    const std::string base = baseName(file);
    std::string stem = base;
    if (given.contains(base)) {
      int n = 2;
      while (taken.contains(base + "-" + std::to_string(n))) ++n;
      stem = base + "-" + std::to_string(n);
    }
    given.insert(stem);
    taken.insert(stem);
    stems.emplace(file, std::move(stem));
  }
  return stems;
}

std::string outputStemOf(const OutputStems& stems, const std::string& inputFile) {
  const auto found = stems.find(inputFile);
  // A file not in the map falls back to its plain base name.
  return found != stems.end() ? found->second : baseName(inputFile);
}

}  // namespace omr::reader
