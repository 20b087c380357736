#pragma once
// One output stem per input image. Every output named after a scan (cut-outs, index pages,
// return images, renamed copies, the debug image) uses it, so two scans with the same base name
// ("a.jpg" in two class folders, or "a.jpg" and "a.png") never write over each other's outputs.

#include <map>
#include <string>
#include <vector>

namespace omr::reader {

// Input path -> stem.
using OutputStems = std::map<std::string, std::string>;

// The first input with a base name keeps it; each later one with the same base name gets
// base + "-2", "-3", ..., skipping a stem that is already taken, also by another scan's own
// base name ("a-2.jpg" keeps "a-2"). The same path listed twice is one scan with one stem.
OutputStems outputStemsOf(const std::vector<std::string>& inputFiles);

// The stem of `inputFile`; its own base name when the run did not list it.
std::string outputStemOf(const OutputStems& stems, const std::string& inputFile);

}  // namespace omr::reader
