/*
 * Extracts the scanned pages of a PDF into page files with the pdfimages tool. splitPdf runs the
 * tool twice: first to list the images into a scratch text file, then to extract them under a
 * scratch prefix. parseImageList reads the listing and only the first image of each page is kept.
 * writePage turns that image's extracted file into the page file, stamped with the listed
 * resolution. ScratchFiles removes every file under the scratch prefix when splitPdf returns, so
 * only the page files remain.
 */
#include "PdfPages.h"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "omr/imaging/JfifDensity.h"
#include "omr/platform/Process.h"

namespace omr::reader::detail {
namespace {

namespace fs = std::filesystem;

// A 40-page class takes seconds; a tool still busy after this is taken as hung.
constexpr std::chrono::minutes kToolTimeout{10};
// Columns of a "pdfimages -list" line: page num type width height color comp bpc enc interp
// object ID x-ppi y-ppi size ratio.
constexpr std::size_t kListColumns = 16;
// Indices count from 0 in the column order above; height and y-ppi are read from the column right
// after width and x-ppi.
constexpr std::size_t kTypeColumn = 2;
constexpr std::size_t kWidthColumn = 3;
constexpr std::size_t kDpiXColumn = 12;

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::uint8_t> readBytes(const fs::path& file) {
  const std::string text = readText(file);
  return {text.begin(), text.end()};
}

platform::Status runTool(const std::string& program, std::vector<std::string> arguments,
                         const fs::path& standardOutput = {}) {
  // Only the first word of the configured command line is taken as the program, and it goes in
  // front of the arguments as argv[0].
  arguments.insert(arguments.begin(), platform::splitCommandLine(program).front());
  platform::StartOptions options;
  // An empty path leaves standard output as the start options default it; the listing run passes a
  // file to capture the list.
  options.standardOutput = standardOutput;
  auto process = platform::Process::start(arguments, options);
  if (!process) return process.error();
  // A tool still running after the timeout is killed and reported as a failure instead of being
  // waited on further.
  if (!process->wait(kToolTimeout)) {
    process->kill();
    return platform::Error{"pdfimages did not finish"};
  }
  if (const int code = process->exitCode(); code != 0) {
    return platform::Error{"pdfimages ended with code " + std::to_string(code)};
  }
  return platform::success();
}

std::string threeDigits(int number) {
  char text[16];
  // Pads to three digits, so 7 gives "007"; larger numbers print in full, so 1234 gives "1234".
  std::snprintf(text, sizeof text, "%03d", number);
  return text;
}

// A fax-coded page wrapped into a TIFF as it is stored; nothing when the coding has no TIFF form.
std::optional<fs::path> wrapCcitt(const std::string& extracted, const ListedImage& image, const fs::path& pageStem) {
  // The ".params" file names the coding and the width; without both, the page is not wrapped.
  auto ccitt = parseCcittParams(readText(extracted + ".params"));
  if (!ccitt) return std::nullopt;
  const std::vector<std::uint8_t> data = readBytes(extracted + ".ccitt");
  // The height comes from the listing, because the params give only the width.
  ccitt->height = image.height;
  ccitt->data = data;
  const fs::path page = pageStem.string() + ".tif";
  if (!imaging::writeCcittTiff(page, *ccitt, image.dpiX, image.dpiY)) return std::nullopt;
  return page;
}

// The extractor writes JPEG- and fax-coded images as they are stored (.jpg, .ccitt) and decodes
// every other one into an uncompressed TIFF (.tif): all lossless, and none costs a compression.
// The page file takes the extracted image with the page's resolution written into it.
platform::Result<fs::path> writePage(const fs::path& prefix, const ListedImage& image, const fs::path& pageStem) {
  // The extractor names its files by prefix and running number, so image 7 under prefix
  // ".a-extract" is ".a-extract-007" plus its extension.
  const std::string extracted = prefix.string() + "-" + threeDigits(image.number);
  std::error_code error;
  // An error while checking counts as no such file and the next kind is tried; a page with no
  // extracted file at all ends at the TIFF step with that step's error.
  if (fs::exists(extracted + ".ccitt", error)) {
    if (auto page = wrapCcitt(extracted, image, pageStem)) return *page;
    return platform::Error{"page " + std::to_string(image.page) + " is fax-coded in a way no TIFF holds"};
  }
  if (fs::exists(extracted + ".jpg", error)) {
    // The JPEG bytes are copied with the listed resolution written into them, so the image data
    // stays as extracted.
    const std::vector<std::uint8_t> stamped = imaging::withJfifDensity(readBytes(extracted + ".jpg"), image.dpiX, image.dpiY);
    const fs::path page = pageStem.string() + ".jpg";
    std::ofstream out(page, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(stamped.data()), static_cast<std::streamsize>(stamped.size()));
    out.close();
    // An empty result counts as a failed write, as does a stream error.
    if (stamped.empty() || !out) return platform::Error{"cannot write " + page.string()};
    return page;
  }
  const fs::path page = pageStem.string() + ".tif";
  // The TIFF is stamped in place and then moved to the page name, so it is never copied.
  if (auto stamped = imaging::setTiffDensity(extracted + ".tif", image.dpiX, image.dpiY); !stamped) {
    return platform::Error{"pdfimages wrote no image for page " + std::to_string(image.page) + ": " +
                           stamped.error().message};
  }
  fs::rename(extracted + ".tif", page, error);
  if (error) return platform::Error{"cannot write " + page.string() + ": " + error.message()};
  return page;
}

// Removes the extractor's own files whatever happens to the pages.
class ScratchFiles {
 public:
  explicit ScratchFiles(fs::path folder, std::string prefix) : m_folder(std::move(folder)), m_prefix(std::move(prefix)) {}
  ~ScratchFiles() {
    std::error_code error;
    // The error-code overloads keep a missing folder or a failed removal from throwing out of the
    // destructor.
    for (const auto& entry : fs::directory_iterator(m_folder, error)) {
      // Any entry whose name starts with the prefix is removed: the listing, every extracted image
      // including unused ones, and the .params files. Page files named "NAME-p..." have no leading
      // dot and stay.
      if (entry.path().filename().string().starts_with(m_prefix)) fs::remove(entry.path(), error);
    }
  }
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;

 private:
  fs::path m_folder;
  std::string m_prefix;
};

}  // namespace

fs::path pageFileStem(const fs::path& pagesFolder, const std::string& name, int page) {
  // Page 12 of "a" gives "a-p012", and page 1000 gives "a-p1000".
  return pagesFolder / (name + "-p" + threeDigits(page));
}

std::vector<ListedImage> parseImageList(const std::string& listing) {
  std::vector<ListedImage> images;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<std::string> columns;
    for (std::string column; fields >> column;) columns.push_back(column);
    // Lines with fewer than 16 words, or of another type such as masks or the header's "type", are
    // skipped before any number is parsed.
    if (columns.size() < kListColumns || columns[kTypeColumn] != "image") continue;
    try {
      // The fields go in ListedImage's order: page, num, width, height, x-ppi, y-ppi. A
      // non-numeric value makes stoi throw and drops the whole line.
      images.push_back({std::stoi(columns[0]), std::stoi(columns[1]), std::stoi(columns[kWidthColumn]),
                        std::stoi(columns[kWidthColumn + 1]), std::stoi(columns[kDpiXColumn]),
                        std::stoi(columns[kDpiXColumn + 1])});
    } catch (const std::exception&) {
      // The header line and anything else that is not an image's line.
    }
  }
  return images;
}

std::optional<imaging::CcittData> parseCcittParams(const std::string& params) {
  using Coding = imaging::CcittData::Coding;
  std::istringstream words(params);
  imaging::CcittData ccitt;
  bool coded = false;
  for (std::string word; words >> word;) {
    // A later coding word replaces an earlier one, and unknown words are skipped; "-4 -P -X 2480
    // -B -M" gives Group4 with width 2480.
    if (word == "-1" || word == "-2" || word == "-4") {
      ccitt.coding = word == "-4" ? Coding::Group4 : word == "-2" ? Coding::Group3TwoD : Coding::Group3OneD;
      coded = true;
    } else if (word == "-A") {
      ccitt.byteAligned = true;
    } else if (word == "-W") {
      ccitt.blackIs1 = true;
    } else if (word == "-X" && words >> word) {
      ccitt.width = std::atoi(word.c_str());
    }
  }
  if (!coded || ccitt.width <= 0) return std::nullopt;
  return ccitt;
}

platform::Result<std::vector<std::string>> splitPdf(const fs::path& pdf, const fs::path& pagesFolder,
                                                    const std::string& name, const ImageToolCommands& tools) {
  // The leading dot and the page name keep this input's scratch files apart from its page files
  // and from another input's scratch files in the same folder.
  const std::string scratchPrefix = "." + name + "-extract";
  // Declared before anything is written, so the listing and the extracted files are removed on
  // every return, failed or not.
  const ScratchFiles scratch(pagesFolder, scratchPrefix);
  const fs::path listFile = pagesFolder / (scratchPrefix + "-list.txt");
  const std::string program = tools.program("pdfimages");
  // The listing must come first, because its page and image numbers are what locate the extracted
  // files read below.
  if (auto listed = runTool(program, {"-list", pdf.string()}, listFile); !listed) return listed.error();
  const fs::path prefix = pagesFolder / scratchPrefix;
  if (auto extracted = runTool(program, {"-j", "-ccitt", "-tiff", "-q", pdf.string(), prefix.string()}); !extracted) {
    return extracted.error();
  }
  std::map<int, ListedImage> firstImageOfPage;
  // The map orders pages by number, and try_emplace keeps the first image listed for a page. A
  // page with several images yields only its first, and a page with none yields no page file.
  for (const ListedImage& image : parseImageList(readText(listFile))) firstImageOfPage.try_emplace(image.page, image);
  std::vector<std::string> pages;
  for (const auto& [pageNumber, image] : firstImageOfPage) {
    // Page files are numbered by the PDF's page number, so a page without images leaves a gap in
    // the numbering.
    auto page = writePage(prefix, image, pageFileStem(pagesFolder, name, pageNumber));
    if (!page) return page.error();
    pages.push_back(page->string());
  }
  // Reached when the listing names no image at all.
  if (pages.empty()) return platform::Error{"the PDF holds no scanned page images"};
  return pages;
}

}  // namespace omr::reader::detail
