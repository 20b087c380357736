/*
 * Runs the outside image tools and reports on them. run starts a command line through
 * platform::Process, waits up to waitLimit, and records the result as not started, still running,
 * or exited with a code. changeFormat and its siblings return whether the tool started and set the
 * status line. convertWithOptions and bindPdf turn the outcome into a Status. Converter runs go
 * through PlainPaths, whose deliver follows only an exit. The two Status methods write into a
 * PendingOutput beside the target and call keep with a completeness check.
 */
#include "omr/reader/ImageTools.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>

#include "OutputChecks.h"
#include "PendingOutput.h"
#include "PlainPaths.h"
#include "omr/platform/DataFolder.h"
#include "omr/platform/Process.h"
#include "omr/reader/ToolArguments.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;

constexpr double kDefaultScalePercent = 30.0;
constexpr std::string_view kMagickConfigVariable = "MAGICK_CONFIGURE_PATH";
constexpr std::string_view kTypeMapFile = "type.xml";
constexpr std::string_view kMagickConfigSubFolder = "imagemagick";

// Our folder first; a path the user set for the converter still counts after it.
std::string magickConfigPath(const fs::path& folder) {
  // An empty variable counts as unset, so no stray ":" is added. Otherwise the result is
  // "folder:existing", which puts our folder first.
  const char* existing = std::getenv(std::string(kMagickConfigVariable).c_str());
  std::string value = folder.string();
  if (existing != nullptr && *existing != '\0') value += std::string(":") + existing;
  return value;
}

}  // namespace

// The converter's configuration folder is set only when it holds the type map file. Otherwise it
// stays empty, and run adds no environment variable.
ImageToolSetup defaultImageToolSetup() {
  ImageToolSetup setup;
  std::error_code error;
  setup.programFolder = platform::programDataFolder();
  const fs::path configFolder = setup.programFolder / kMagickConfigSubFolder;
  if (fs::is_regular_file(configFolder / kTypeMapFile, error))
    setup.magickConfigFolder = configFolder;
  return setup;
}

// Leading blanks are skipped. A blank text, or one that does not start with a number, gives 30.
// Only the leading number is read, so "45.5%" gives 45.5.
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

// A start failure stores its message for finished, and a successful start clears it, so the
// message always belongs to the latest run.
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
  // A tool still running after waitLimit is reported as Running, with the platform's still-active
  // code.
  if (!process->wait(m_setup.waitLimit)) return {Ended::Running, platform::kStillActive};
  return {Ended::Exited, process->exitCode()};
}

// Only an exited tool changes the status line: converted for exit code 0, failed otherwise. The
// result is true for any tool that started, including one that failed on exit.
bool ImageTools::reportExit(const Outcome& outcome, StatusLine line) {
  if (outcome.ended == Ended::Exited) {
    m_prompts.setStatus(line, outcome.exitCode == 0 ? kConvertedStatus : kConversionFailedStatus);
  }
  return outcome.ended != Ended::NotStarted;
}

// Example: a binder still running after a 5000 ms limit gives "the PDF binder was still running
// after 5000 ms".
platform::Status ImageTools::finished(const Outcome& outcome, std::string_view tool) const {
  const std::string name(tool);
  switch (outcome.ended) {
    case Ended::NotStarted:
      return platform::Error{"the " + name + " could not be started: " + m_lastStartError};
    case Ended::Running:
      return platform::Error{"the " + name + " was still running after " +
                             std::to_string(m_setup.waitLimit.count()) + " ms"};
    case Ended::Exited:
      break;
  }
  if (outcome.exitCode != 0)
    return platform::Error{"the " + name + " failed (exit code " +
                           std::to_string(outcome.exitCode) + ")"};
  return platform::success();
}

// A converter still running after the wait keeps its stand-in target: nothing is delivered.
ImageTools::Outcome ImageTools::runConverter(const fs::path& src, const fs::path& dst,
                                             StatusLine line, const ConverterCommand& command) {
  m_prompts.setStatus(line, std::string(kConvertingStatus) + src.string());
  PlainPaths paths(src, dst);
  // The command is built on PlainPaths' source and target, not on the caller's paths. deliver runs
  // after any exit, whatever the exit code.
  const Outcome outcome = run(command(paths.source(), paths.target()), true);
  if (outcome.ended == Ended::Exited) paths.deliver();
  return outcome;
}

bool ImageTools::changeFormat(const fs::path& src, const fs::path& dst, StatusLine line) {
  const Outcome outcome = runConverter(src, dst, line, [&](const fs::path& in, const fs::path& out) {
    return m_commands.formatChange(in, out);
  });
  return reportExit(outcome, line);
}

bool ImageTools::changeFormatRotated(std::string_view angle, const fs::path& src,
                                     const fs::path& dst, StatusLine line) {
  const Outcome outcome = runConverter(src, dst, line, [&](const fs::path& in, const fs::path& out) {
    return m_commands.rotatedFormatChange(angle, in, out);
  });
  return reportExit(outcome, line);
}

bool ImageTools::rotateJpeg(std::string_view angle, const fs::path& src, const fs::path& dst,
                            StatusLine line) {
  const Outcome outcome = runConverter(src, dst, line, [&](const fs::path& in, const fs::path& out) {
    return m_commands.jpegRotation(angle, in, out);
  });
  return reportExit(outcome, line);
}

platform::Status ImageTools::convertWithOptions(std::string_view options, const fs::path& src,
                                                const fs::path& dst, StatusLine line) {
  // The converter writes into a pending file beside dst. keep runs only after a clean exit, with
  // checkWholeImage as its check.
  auto pending = PendingOutput::beside(dst);
  if (!pending) return pending.error();
  const Outcome outcome =
      runConverter(src, pending->path(), line, [&](const fs::path& in, const fs::path& out) {
        return m_commands.converterWithOptions(options, in, out);
      });
  platform::Status made = finished(outcome, "converter");
  if (made) made = pending->keep(checkWholeImage);
  // A failed start or a timeout leaves the status line on the converting message that runConverter
  // set.
  if (outcome.ended == Ended::Exited)
    m_prompts.setStatus(line, made ? kConvertedStatus : kConversionFailedStatus);
  return made;
}

bool ImageTools::extractPdfImages(const fs::path& pdf, const fs::path& prefix) {
  m_prompts.setStatus(StatusLine::Main, std::string(kExtractingStatus) + pdf.string());
  // The extractor runs without the configuration variable, which only converter runs receive.
  return reportExit(run(m_commands.pdfExtraction(pdf, prefix), false), StatusLine::Main);
}

platform::Status ImageTools::bindPdf(const std::vector<fs::path>& images, const fs::path& pdf,
                                     double scalePercent, int scanDpi) {
  auto pending = PendingOutput::beside(pdf);
  if (!pending) return pending.error();
  const auto command =
      m_commands.imagesToPdf(images, pending->path(), pdfDensity(scalePercent, scanDpi));
  // A failed start, a timeout or a non-zero exit returns its error before keep is called on the
  // pending PDF.
  if (platform::Status bound = finished(run(command, false), "PDF binder"); !bound) return bound;
  return pending->keep(checkWholePdf);
}

bool ImageTools::imageToPdf(const fs::path& src, const fs::path& dst, double scalePercent,
                            int scanDpi) {
  // Writes straight to dst and returns true for any run that started, whatever its exit code, and
  // also after a timeout.
  const auto command = m_commands.imagesToPdf({src}, dst, pdfDensity(scalePercent, scanDpi));
  return run(command, false).ended != Ended::NotStarted;
}

}  // namespace omr::reader
