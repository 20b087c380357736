#pragma once
// The command lines of the outside image tools: the converter ("convert"), the PDF image
// extractor ("pdfimages") and the image-to-PDF binder ("img2pdf"). Each tool is started from the
// sub-folder of the program folder named after it when that sub-folder holds it ("<program
// folder>/convert/convert"), else by name from PATH. Paths are quoted (ToolArguments.h).
//
// The system's converter may not write PDF files, so the two PDF forms bind the images with
// img2pdf at the same density instead ("-density d" becomes "-s <d>dpi"); img2pdf embeds JPEG
// images unchanged.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace omr::reader {

// The density of PDF pages made from images scaled to `scalePercent` of a scan at `scanDpi`:
// the whole-number part of r × 3 × (scanDpi ÷ 300).
int pdfDensity(double scalePercent, int scanDpi);

class ImageToolCommands {
 public:
  explicit ImageToolCommands(std::filesystem::path programFolder);

  // The program part of a tool's command line, without the blank after it.
  std::string program(std::string_view tool) const;

  // Format change: convert "src" "dst".
  std::string formatChange(const std::filesystem::path& src,
                           const std::filesystem::path& dst) const;
  // Format change with rotation: convert  -rotate ANGLE "src" "dst" (two blanks after convert).
  std::string rotatedFormatChange(std::string_view angle, const std::filesystem::path& src,
                                  const std::filesystem::path& dst) const;
  // JPEG rotation, honouring the orientation stored in the image:
  // convert  -rotate ANGLE -auto-orient "src" "dst".
  std::string jpegRotation(std::string_view angle, const std::filesystem::path& src,
                           const std::filesystem::path& dst) const;
  // The converter with options built by the caller (which ends them with a blank):
  // convert OPTIONS"src" "dst".
  std::string converterWithOptions(std::string_view options, const std::filesystem::path& src,
                                   const std::filesystem::path& dst) const;
  // PDF image extraction: pdfimages -j -q "pdf" "prefix".
  std::string pdfExtraction(const std::filesystem::path& pdf,
                            const std::filesystem::path& prefix) const;
  // Images bound into one PDF in the given order: img2pdf -s Ddpi -o "pdf" "image"...
  // A density below 1 leaves the size option out (each image then keeps its own resolution).
  std::string imagesToPdf(const std::vector<std::filesystem::path>& images,
                          const std::filesystem::path& pdf, int density) const;

 private:
  std::string converter() const { return program("convert") + " "; }
  std::filesystem::path m_programFolder;
};

}  // namespace omr::reader
