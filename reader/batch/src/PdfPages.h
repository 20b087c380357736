#pragma once
// A PDF's scanned pages through the extractor: its image list, then its images as page files.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "omr/imaging/TiffEncode.h"
#include "omr/platform/Result.h"
#include "omr/reader/ImageToolCommands.h"

namespace omr::reader::detail {

// Page `page` (1-based) of `name` in the pages folder, without its extension: "NAME-p001".
std::filesystem::path pageFileStem(const std::filesystem::path& pagesFolder, const std::string& name, int page);

// One line of "pdfimages -list" that the pages need.
struct ListedImage {
  int page = 0;
  int number = 0;  // the extractor's running number, which names its output file
  int width = 0;
  int height = 0;
  int dpiX = 0;
  int dpiY = 0;
};

// The images of kind "image" (masks left out) listed in "pdfimages -list" output.
std::vector<ListedImage> parseImageList(const std::string& listing);

// The fax coding the extractor's ".params" file names ("-4 -P -X 2480 -B -M"); nothing when the
// text names none.
std::optional<imaging::CcittData> parseCcittParams(const std::string& params);

// Page files NAME-pPPP.tif (or .jpg for a JPEG-coded page) of the first image of every page that
// has one, each with its page's resolution. Fax-coded pages are wrapped as they are stored.
platform::Result<std::vector<std::string>> splitPdf(const std::filesystem::path& pdf,
                                                    const std::filesystem::path& pagesFolder,
                                                    const std::string& name,
                                                    const ImageToolCommands& tools);

}  // namespace omr::reader::detail
