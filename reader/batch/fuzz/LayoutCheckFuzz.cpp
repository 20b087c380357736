// Any bytes as a layout file: the checks before a run must neither crash nor hang, and every
// refusal must name the file.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "omr/reader/LayoutFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = [] {
    static const auto path = std::filesystem::temp_directory_path() /
                             ("layout-check-fuzz-" + std::to_string(::getpid()) + ".ini");
    std::atexit([] { std::filesystem::remove(path); });
    return path;
  }();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const auto problem = omr::reader::layoutContentProblem(file);
  if (problem && !problem->ends_with("：" + file.string())) std::abort();
  return 0;
}
