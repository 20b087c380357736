/*
 * Turns multi-page inputs into single-page files before a run. A PDF, found by its extension or
 * its signature, or a TIFF with more than one page is split into a pages folder, and every other
 * input passes through unchanged. expandMultiPageInputs classifies each input with
 * isMultiPageInput and numbers the multi-page ones by output stem. It then calls splitIntoPages,
 * which creates the folder and hands PDFs to detail::splitPdf and everything else to splitTiff.
 * The returned list keeps the inputs' order, with each split input replaced by its page files in
 * page order.
 */
#include "omr/reader/PageSplitting.h"

#include <algorithm>

#include <fstream>
#include <iterator>

#include "PdfPages.h"
#include "omr/imaging/Decode.h"
#include "omr/imaging/Tiff.h"
#include "omr/imaging/TiffEncode.h"
#include "omr/reader/PathNames.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPdfSignature = "%PDF-";
// Bytes read to detect the image format; the PDF check reads only as many as its signature holds.
constexpr std::size_t kSignatureBytes = 8;

// Only A to Z are lowered, so "PDF" becomes "pdf"; every other byte, including multibyte text,
// stays as it is.
std::string lowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::vector<std::uint8_t> readHead(const std::string& file, std::size_t count) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> head(count);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(count));
  // The vector shrinks to what was actually read, so a file shorter than count, or one that cannot
  // be opened, gives a shorter or empty head.
  head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return head;
}

std::vector<std::uint8_t> readWhole(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool isPdf(const std::string& file) {
  // The extension wins even when the content is no PDF, so a file named "scan.PDF" goes to the PDF
  // splitter and fails there.
  if (lowerAscii(extensionName(file)) == "pdf") return true;
  const std::vector<std::uint8_t> head = readHead(file, kPdfSignature.size());
  // Otherwise the head must be exactly the five signature bytes; a shorter head never matches.
  return std::string_view(reinterpret_cast<const char*>(head.data()), head.size()) == kPdfSignature;
}

bool isTiff(const std::string& file) { return imaging::detectImageFormat(readHead(file, kSignatureBytes)) == imaging::ImageFormat::Tiff; }

platform::Result<std::vector<std::string>> splitTiff(const std::string& file, const fs::path& pagesFolder,
                                                     const std::string& name) {
  const std::vector<std::uint8_t> bytes = readWhole(file);
  const auto count = imaging::countTiffPages(bytes);
  if (!count) return count.error();
  std::vector<std::string> pages;
  // Pages count from 0 here and from 1 in messages and file names: page 0 becomes "NAME-p001.tif",
  // and an error on it reads "page 1: ...".
  for (int page = 0; page < *count; ++page) {
    auto decoded = imaging::decodeTiffPage(bytes, page);
    if (!decoded) return platform::Error{"page " + std::to_string(page + 1) + ": " + decoded.error().message};
    const fs::path pageFile = detail::pageFileStem(pagesFolder, name, page + 1).string() + ".tif";
    const imaging::RgbView pixels = decoded->image.view();
    const auto& density = decoded->density;
    // Each page is written as its own single-image TIFF, with a lossless coding picked from its
    // pixels and the resolution it was decoded with.
    if (auto written = imaging::writeTiffPages(pageFile, {&pixels, 1}, imaging::losslessTiffCoding(pixels), density.x,
                                               density.y);
        !written) {
      return written.error();
    }
    pages.push_back(pageFile.string());
  }
  return pages;
}

}  // namespace

bool isMultiPageInput(const std::string& file) {
  // Every PDF counts, even one with a single page, because its pages become image files only after
  // extraction. A TIFF counts only with two or more pages, and one whose pages cannot be counted
  // is read as it is.
  if (isPdf(file)) return true;
  if (!isTiff(file)) return false;
  const auto pages = imaging::countTiffPages(readWhole(file));
  return pages && *pages > 1;
}

fs::path pagesFolderFor(const std::string& file, const std::string& outputBase) {
  // With output base "/d/out" the folder is "/d/out-pages", shared by every split input of the
  // run; without one it sits beside the input, so "/x/class.tif" gives "/x/class-pages".
  if (!outputBase.empty()) return outputBase + "-pages";
  return fs::path(parentFolderName(file)) / (baseName(file) + "-pages");
}

platform::Result<std::vector<std::string>> splitIntoPages(const std::string& file, const fs::path& pagesFolder,
                                                          const ImageToolCommands& tools, std::string pageName) {
  std::error_code error;
  // The folder must exist before either splitter writes into it; an existing folder is no error.
  fs::create_directories(pagesFolder, error);
  if (error) return platform::Error{"cannot create " + pagesFolder.string() + ": " + error.message()};
  // An empty name falls back to the input's base name, so "/x/class.tif" gives "class".
  if (pageName.empty()) pageName = baseName(file);
  if (isPdf(file)) return detail::splitPdf(file, pagesFolder, pageName, tools);
  // Anything that is not a PDF comes here, and a file that is no TIFF fails at the page count.
  return splitTiff(file, pagesFolder, pageName);
}

platform::Result<std::vector<std::string>> expandMultiPageInputs(const std::vector<std::string>& files,
                                                                 const std::string& outputBase,
                                                                 const ImageToolCommands& tools,
                                                                 const std::function<void(const std::string&)>& announce) {
  // Parallel to files: the first pass classifies each input once, so the second pass need not read
  // it again.
  std::vector<bool> isMultiPage;
  std::vector<std::string> multiPage;
  for (const std::string& file : files) {
    isMultiPage.push_back(isMultiPageInput(file));
    if (isMultiPage.back()) multiPage.push_back(file);
  }
  // Two class files named alike ("a.pdf" in two folders) share the pages folder of the run's output
  // base: their pages are named by the inputs' output stems ("a", "a-2"), never over each other.
  const OutputStems stems = outputStemsOf(multiPage);
  std::vector<std::string> expanded;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    if (!isMultiPage[i]) {
      expanded.push_back(file);
      continue;
    }
    // Called just before each split so a caller can show progress; it may be empty.
    if (announce) announce(file);
    auto pages = splitIntoPages(file, pagesFolderFor(file, outputBase), tools, outputStemOf(stems, file));
    // The first failing split ends the expansion with no partial list; the message names the input
    // on its own line, above the splitter's reason.
    if (!pages) return platform::Error{file + "\r\n" + pages.error().message};
    // Page files take the input's place, so "x.jpg, class.tif, y.jpg" expands to x.jpg, the class
    // pages in order, then y.jpg.
    expanded.insert(expanded.end(), pages->begin(), pages->end());
  }
  return expanded;
}

}  // namespace omr::reader
