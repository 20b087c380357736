/*
 * Builds single command-line texts for the converter, the PDF page extractor and the PDF binder.
 * Every path goes through quotedPath and every angle through angleArgument, so each user text
 * reaches the tool as one argument. program() uses a copy of the tool in the program folder when
 * there is one, and the bare tool name otherwise.
 */
#include "omr/reader/ImageToolCommands.h"

#include <cmath>
#include <system_error>

#include "omr/platform/Process.h"
#include "omr/reader/ToolArguments.h"

namespace omr::reader {

namespace fs = std::filesystem;

// The resolution the scale refers to, and the factor between the scale in percent and the
// density of the PDF pages.
constexpr double kReferenceDpi = 300.0;
constexpr double kDensityPerPercent = 3.0;

// Example: 30 percent on a 300 dpi scan gives floor(30 × 3 × 1) = 90, and on a 600 dpi scan it
// gives 180. A result below 1 makes imagesToPdf leave out its -s option.
int pdfDensity(double scalePercent, int scanDpi) {
  return static_cast<int>(
      std::floor(scalePercent * kDensityPerPercent * (scanDpi / kReferenceDpi)));
}

ImageToolCommands::ImageToolCommands(fs::path programFolder)
    : m_programFolder(std::move(programFolder)) {}

std::string ImageToolCommands::program(std::string_view tool) const {
  if (!m_programFolder.empty()) {
    // Looks for programFolder/<tool>/<tool>, for example programFolder/img2pdf/img2pdf. When the
    // folder is empty or that path is not a regular file, the bare tool name is returned.
    const fs::path inFolder = m_programFolder / tool / tool;
    std::error_code error;
    // A folder with blanks in its name needs quotes; an ordinary one stays as it is.
    if (fs::is_regular_file(inFolder, error)) return platform::quoteArgument(inFolder.string());
  }
  return std::string(tool);
}

std::string ImageToolCommands::formatChange(const fs::path& src, const fs::path& dst) const {
  return converter() + quotedPath(src) + " " + quotedPath(dst);
}

std::string ImageToolCommands::rotatedFormatChange(std::string_view angle, const fs::path& src,
                                                   const fs::path& dst) const {
  return converter() + " -rotate " + angleArgument(angle) + " " + quotedPath(src) + " " +
         quotedPath(dst);
}

std::string ImageToolCommands::jpegRotation(std::string_view angle, const fs::path& src,
                                            const fs::path& dst) const {
  return converter() + " -rotate " + angleArgument(angle) + " -auto-orient " + quotedPath(src) +
         " " + quotedPath(dst);
}

std::string ImageToolCommands::converterWithOptions(std::string_view options, const fs::path& src,
                                                    const fs::path& dst) const {
  return converter() + std::string(options) + quotedPath(src) + " " + quotedPath(dst);
}

std::string ImageToolCommands::pdfExtraction(const fs::path& pdf, const fs::path& prefix) const {
  return program("pdfimages") + " -j -q " + quotedPath(pdf) + " " + quotedPath(prefix);
}

std::string ImageToolCommands::imagesToPdf(const std::vector<fs::path>& images, const fs::path& pdf,
                                           int density) const {
  std::string command = program("img2pdf");
  // A zero or negative density gives no -s option at all.
  if (density >= 1) command += " -s " + std::to_string(density) + "dpi";
  command += " -o " + quotedPath(pdf);
  for (const fs::path& image : images) command += " " + quotedPath(image);
  return command;
}

}  // namespace omr::reader
