#pragma once
// A PDF's scanned pages through the extractor: its image list, then its images as PNG files.

#include <filesystem>
#include <string>
#include <vector>

#include "omr/platform/Result.h"
#include "omr/reader/ImageToolCommands.h"

namespace omr::reader::detail {

// One line of "pdfimages -list" that the pages need.
struct ListedImage {
  int page = 0;
  int number = 0;  // the extractor's running number, which names its output file
  int dpiX = 0;
  int dpiY = 0;
};

// The images of kind "image" (masks left out) listed in "pdfimages -list" output.
std::vector<ListedImage> parseImageList(const std::string& listing);

// Page files NAME-pPPP.png of the first image of every page that has one.
platform::Result<std::vector<std::string>> splitPdf(const std::filesystem::path& pdf,
                                                    const std::filesystem::path& pagesFolder,
                                                    const std::string& name,
                                                    const ImageToolCommands& tools);

}  // namespace omr::reader::detail
