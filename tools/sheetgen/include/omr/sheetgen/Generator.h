#pragma once
// The whole road from options to files: design the sheet, write answers, print and scan it,
// and save the scan, its layout and the expected answers side by side.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "omr/imaging/Encode.h"
#include "omr/platform/Result.h"
#include "omr/sheetgen/Answers.h"
#include "omr/sheetgen/Render.h"
#include "omr/sheetgen/Scan.h"
#include "omr/sheetgen/SheetDesign.h"

namespace omr::sheetgen {

enum class ImageFileFormat { Jpeg, Bmp, Png, Gif };

struct GeneratorOptions {
  SheetOptions sheet;
  ScanOptions scan;
  PrintInk ink = PrintInk::Grey;
  AnswerMix mix = AnswerMix::Clean;
  // Answers given by hand, "Q=C[:style][,C[:style]...]" with 1-based numbers; they replace the
  // drawn answers of their questions.
  std::vector<std::string> answers;
  std::uint32_t seed = 1;
  ImageFileFormat format = ImageFileFormat::Jpeg;
  int quality = 90;  // JPEG only

  std::filesystem::path outDir = ".";
  std::string name = "sheet";
  bool layoutOnly = false;  // write the layout file only
};

struct GeneratedSheet {
  SheetDesign design;
  std::vector<AnswerSpec> answers;
  imaging::RgbImage scan;  // empty when only the layout was asked for
};

// Everything in memory, for tests and benchmarks.
platform::Result<GeneratedSheet> generateSheet(const GeneratorOptions& options);

// The scan as a file of the given format; JPEG, PNG and BMP carry the resolution.
platform::Result<imaging::EncodedImage> encodeScan(const imaging::RgbImage& scan,
                                                   ImageFileFormat format, int quality, int dpi);
const char* fileExtension(ImageFileFormat format);

struct WrittenFiles {
  std::filesystem::path layout;    // NAME.ini
  std::filesystem::path image;     // NAME.jpg / .bmp / .png / .gif
  std::filesystem::path expected;  // NAME.expected
};

platform::Result<WrittenFiles> writeSheetFiles(const GeneratorOptions& options);

}  // namespace omr::sheetgen
