#pragma once
// For tests that run the real outside image tools: what a command prints, and which tool is not
// installed, so that such a test can skip with a reason instead of failing.

#include <cstdio>
#include <string>

namespace omr::testing {

// What `command` prints (standard output and error), run through the shell.
inline std::string outputOf(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ::pclose(pipe);
  }
  return output;
}

// The first of ImageMagick, img2pdf, pdfimages and pdfinfo that is not installed, or "".
// A stand-in "convert" may name ImageMagick too, but only the real one has a version line.
inline std::string missingOutsideTool() {
  if (outputOf("convert -version").find("Version: ImageMagick") == std::string::npos) return "ImageMagick convert";
  if (outputOf("img2pdf --version").find("img2pdf") == std::string::npos) return "img2pdf";
  if (outputOf("pdfimages -v").find("pdfimages") == std::string::npos) return "pdfimages";
  if (outputOf("pdfinfo -v").find("pdfinfo") == std::string::npos) return "pdfinfo";
  return "";
}

}  // namespace omr::testing
