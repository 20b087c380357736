#include "PdfPages.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "omr/imaging/PngDensity.h"
#include "omr/platform/Process.h"

namespace omr::reader::detail {
namespace {

namespace fs = std::filesystem;

// A 40-page class takes seconds; a tool still busy after this is taken as hung.
constexpr std::chrono::minutes kToolTimeout{10};
// Columns of a "pdfimages -list" line: page num type width height color comp bpc enc interp
// object ID x-ppi y-ppi size ratio.
constexpr std::size_t kListColumns = 16;
constexpr std::size_t kTypeColumn = 2;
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
  arguments.insert(arguments.begin(), platform::splitCommandLine(program).front());
  platform::StartOptions options;
  options.standardOutput = standardOutput;
  auto process = platform::Process::start(arguments, options);
  if (!process) return process.error();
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
  std::snprintf(text, sizeof text, "%03d", number);
  return text;
}

// The page image with the page's resolution written into it; its pixels stay as extracted.
platform::Status writePage(const fs::path& extracted, const ListedImage& image, const fs::path& page) {
  const std::vector<std::uint8_t> stamped = imaging::withPngDensity(readBytes(extracted), image.dpiX, image.dpiY);
  if (stamped.empty()) return platform::Error{"pdfimages wrote no PNG image for page " + std::to_string(image.page)};
  std::ofstream out(page, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(stamped.data()), static_cast<std::streamsize>(stamped.size()));
  out.close();
  if (!out) return platform::Error{"cannot write " + page.string()};
  return platform::success();
}

// Removes the extractor's own files whatever happens to the pages.
class ScratchFiles {
 public:
  explicit ScratchFiles(fs::path folder, std::string prefix) : m_folder(std::move(folder)), m_prefix(std::move(prefix)) {}
  ~ScratchFiles() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(m_folder, error)) {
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

std::vector<ListedImage> parseImageList(const std::string& listing) {
  std::vector<ListedImage> images;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<std::string> columns;
    for (std::string column; fields >> column;) columns.push_back(column);
    if (columns.size() < kListColumns || columns[kTypeColumn] != "image") continue;
    try {
      images.push_back({std::stoi(columns[0]), std::stoi(columns[1]), std::stoi(columns[kDpiXColumn]),
                        std::stoi(columns[kDpiXColumn + 1])});
    } catch (const std::exception&) {
      // The header line and anything else that is not an image's line.
    }
  }
  return images;
}

platform::Result<std::vector<std::string>> splitPdf(const fs::path& pdf, const fs::path& pagesFolder,
                                                    const std::string& name, const ImageToolCommands& tools) {
  const std::string scratchPrefix = "." + name + "-extract";
  const ScratchFiles scratch(pagesFolder, scratchPrefix);
  const fs::path listFile = pagesFolder / (scratchPrefix + "-list.txt");
  const std::string program = tools.program("pdfimages");
  if (auto listed = runTool(program, {"-list", pdf.string()}, listFile); !listed) return listed.error();
  const fs::path prefix = pagesFolder / scratchPrefix;
  if (auto extracted = runTool(program, {"-png", "-q", pdf.string(), prefix.string()}); !extracted) {
    return extracted.error();
  }
  std::map<int, ListedImage> firstImageOfPage;
  for (const ListedImage& image : parseImageList(readText(listFile))) firstImageOfPage.try_emplace(image.page, image);
  std::vector<std::string> pages;
  for (const auto& [pageNumber, image] : firstImageOfPage) {
    const fs::path extracted = prefix.string() + "-" + threeDigits(image.number) + ".png";
    const fs::path page = pagesFolder / (name + "-p" + threeDigits(pageNumber) + ".png");
    if (auto written = writePage(extracted, image, page); !written) return written.error();
    pages.push_back(page.string());
  }
  if (pages.empty()) return platform::Error{"the PDF holds no scanned page images"};
  return pages;
}

}  // namespace omr::reader::detail
