#include "omr/reader/ImageTools.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <set>
#include <system_error>

#include "FolderListing.h"
#include "PlainPaths.h"
#include "omr/platform/Process.h"
#include "omr/reader/ToolArguments.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;

constexpr double kDefaultScalePercent = 30.0;
constexpr std::string_view kMagickConfigVariable = "MAGICK_CONFIGURE_PATH";
constexpr std::string_view kTypeMapFile = "type.xml";
constexpr std::string_view kMagickConfigSubFolder = "imagemagick";

// What the PDF binder takes from a folder, by lower-case extension.
const std::set<std::string, std::less<>> kBindableExtensions = {".jpg", ".jpeg", ".png", ".gif",
                                                                ".bmp", ".tif",  ".tiff"};

// Our folder first; a path the user set for the converter still counts after it.
std::string magickConfigPath(const fs::path& folder) {
  const char* existing = std::getenv(std::string(kMagickConfigVariable).c_str());
  std::string value = folder.string();
  if (existing != nullptr && *existing != '\0') value += std::string(":") + existing;
  return value;
}

std::vector<fs::path> bindableImagesIn(const fs::path& folder) {
  std::vector<fs::path> images;
  for (const fs::path& file : filesDirectlyIn(folder)) {
    if (kBindableExtensions.contains(asciiLower(file.extension().string()))) images.push_back(file);
  }
  return images;
}

}  // namespace

ImageToolSetup defaultImageToolSetup() {
  ImageToolSetup setup;
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return setup;
  setup.programFolder = self.parent_path();
  const fs::path configFolder = setup.programFolder / kMagickConfigSubFolder;
  if (fs::is_regular_file(configFolder / kTypeMapFile, error))
    setup.magickConfigFolder = configFolder;
  return setup;
}

double scalePercentOf(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return kDefaultScalePercent;
  text.remove_prefix(first);
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return error == std::errc() ? value : kDefaultScalePercent;
}

ImageTools::ImageTools(UserPrompts& prompts, ImageToolSetup setup)
    : m_prompts(prompts), m_setup(std::move(setup)), m_commands(m_setup.programFolder) {}

ImageTools::Outcome ImageTools::run(const std::string& commandLine, bool converter) {
  platform::StartOptions options;
  if (converter && !m_setup.magickConfigFolder.empty()) {
    options.extraEnvironment.emplace_back(kMagickConfigVariable,
                                          magickConfigPath(m_setup.magickConfigFolder));
  }
  auto process = platform::Process::start(commandLine, options);
  if (!process) {
    m_lastStartError = process.error().message;
    return {};
  }
  m_lastStartError.clear();
  if (!process->wait(m_setup.waitLimit)) return {Ended::Running, platform::kStillActive};
  return {Ended::Exited, process->exitCode()};
}

void ImageTools::reportExit(const Outcome& outcome, StatusLine line) {
  if (outcome.ended != Ended::Exited) return;
  m_prompts.setStatus(line, outcome.exitCode == 0 ? kConvertedStatus : kConversionFailedStatus);
}

// A converter still running after the wait keeps its stand-in target: nothing is delivered.
bool ImageTools::runConverter(const fs::path& src, const fs::path& dst, StatusLine line,
                              const ConverterCommand& command) {
  m_prompts.setStatus(line, std::string(kConvertingStatus) + src.string());
  PlainPaths paths(src, dst);
  const Outcome outcome = run(command(paths.source(), paths.target()), true);
  if (outcome.ended == Ended::NotStarted) return false;
  if (outcome.ended == Ended::Exited) paths.deliver();
  reportExit(outcome, line);
  return true;
}

bool ImageTools::changeFormat(const fs::path& src, const fs::path& dst, StatusLine line) {
  return runConverter(src, dst, line, [&](const fs::path& in, const fs::path& out) {
    return m_commands.formatChange(in, out);
  });
}

bool ImageTools::changeFormatRotated(std::string_view angle, const fs::path& src,
                                     const fs::path& dst, StatusLine line) {
  return runConverter(src, dst, line, [&](const fs::path& in, const fs::path& out) {
    return m_commands.rotatedFormatChange(angle, in, out);
  });
}

bool ImageTools::rotateJpeg(std::string_view angle, const fs::path& src, const fs::path& dst,
                            StatusLine line) {
  return runConverter(src, dst, line, [&](const fs::path& in, const fs::path& out) {
    return m_commands.jpegRotation(angle, in, out);
  });
}

bool ImageTools::convertWithOptions(std::string_view options, const fs::path& src,
                                    const fs::path& dst, StatusLine line) {
  return runConverter(src, dst, line, [&](const fs::path& in, const fs::path& out) {
    return m_commands.converterWithOptions(options, in, out);
  });
}

bool ImageTools::extractPdfImages(const fs::path& pdf, const fs::path& prefix) {
  m_prompts.setStatus(StatusLine::Main, std::string(kExtractingStatus) + pdf.string());
  const Outcome outcome = run(m_commands.pdfExtraction(pdf, prefix), false);
  if (outcome.ended == Ended::NotStarted) return false;
  reportExit(outcome, StatusLine::Main);
  return true;
}

std::string ImageTools::folderToPdf(const fs::path& firstImage, std::string_view name,
                                    double scalePercent, int scanDpi) {
  const fs::path folder = firstImage.parent_path();
  const fs::path pdf = folder / (fs::path(name).filename().string() + ".pdf");
  const auto command =
      m_commands.imagesToPdf(bindableImagesIn(folder), pdf, pdfDensity(scalePercent, scanDpi));
  if (run(command, false).ended == Ended::NotStarted) return {};
  return pdf.string();
}

bool ImageTools::imageToPdf(const fs::path& src, const fs::path& dst, double scalePercent,
                            int scanDpi) {
  const auto command = m_commands.imagesToPdf({src}, dst, pdfDensity(scalePercent, scanDpi));
  return run(command, false).ended != Ended::NotStarted;
}

}  // namespace omr::reader
