#pragma once
// Running the outside image tools: each call builds one command line (ImageToolCommands.h),
// starts it without a shell, waits for it up to 100 s and reports on a status line.
//
// The converter is started with MAGICK_CONFIGURE_PATH naming the folder of the shipped type.xml,
// which maps the font name the return images ask for ("MS-Mincho-&-MS-PMincho") to an installed
// Japanese font, so that ○, ×, △ and 点 are drawn.
//
// The converter treats some paths as patterns ("%d", "*", "[...]"); such a source or target is
// given to it under a plain stand-in name (PlainPaths.h), so it opens and writes the files named.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "omr/platform/Result.h"
#include "omr/reader/ImageToolCommands.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

inline constexpr std::chrono::milliseconds kToolWaitLimit{100'000};

inline constexpr std::string_view kConvertingStatus = "処理中：";   // + source path
inline constexpr std::string_view kExtractingStatus = "処理中...";  // + PDF path
inline constexpr std::string_view kConvertedStatus = "変換が正常終了しました。";
inline constexpr std::string_view kConversionFailedStatus = "変換に失敗しました。";

struct ImageToolSetup {
  std::filesystem::path programFolder;       // tools in its sub-folders win over PATH
  std::filesystem::path magickConfigFolder;  // holds type.xml; empty = the converter's own
  std::chrono::milliseconds waitLimit = kToolWaitLimit;
};

// The program's data folder (platform/DataFolder.h), whose sub-folders may hold the outside tools,
// and its sub-folder "imagemagick" when that holds type.xml.
ImageToolSetup defaultImageToolSetup();

// The scale in percent of a text such as txtFeedbackResize: its leading number, or 30 (the
// setting's default) when it starts with none.
double scalePercentOf(std::string_view text);

class ImageTools {
 public:
  ImageTools(UserPrompts& prompts, ImageToolSetup setup);

  const ImageToolCommands& commands() const { return m_commands; }
  // Why the last start failed ("" when it did not).
  const std::string& lastStartError() const { return m_lastStartError; }

  // The converter forms. The status line shows "処理中：" + src, then the outcome by the exit
  // code (none while the tool still runs). False only when the tool could not be started.
  bool changeFormat(const std::filesystem::path& src, const std::filesystem::path& dst,
                    StatusLine line = StatusLine::Main);
  bool changeFormatRotated(std::string_view angle, const std::filesystem::path& src,
                           const std::filesystem::path& dst, StatusLine line = StatusLine::Main);
  bool rotateJpeg(std::string_view angle, const std::filesystem::path& src,
                  const std::filesystem::path& dst, StatusLine line = StatusLine::Main);
  // `options` are converter options that end with a blank; texts in them must be quoted with
  // quotedDrawingText (ToolArguments.h). The converter writes beside `dst` under a temporary
  // name, and the file becomes `dst` only when the converter exited with 0 and the image decodes
  // whole; otherwise nothing is left and the error says why. The status line ends with
  // "変換が正常終了しました。" only for a kept image (no outcome while the tool still runs).
  platform::Status convertWithOptions(std::string_view options, const std::filesystem::path& src,
                                      const std::filesystem::path& dst, StatusLine line);

  // pdfimages -j: the status line shows "処理中..." + pdf, then the outcome.
  bool extractPdfImages(const std::filesystem::path& pdf, const std::filesystem::path& prefix);

  // The images bound into one PDF at `pdf`, one page each in the given order. Like
  // convertWithOptions the PDF takes its name only when the binder exited with 0 and the file
  // is a whole PDF (its header and end-of-file marker); an error says why not. No status texts.
  platform::Status bindPdf(const std::vector<std::filesystem::path>& images,
                           const std::filesystem::path& pdf, double scalePercent, int scanDpi);
  // One image as a PDF; false only when the binder could not be started. No status texts.
  bool imageToPdf(const std::filesystem::path& src, const std::filesystem::path& dst,
                  double scalePercent, int scanDpi);

 private:
  enum class Ended { NotStarted, Running, Exited };
  struct Outcome {
    Ended ended = Ended::NotStarted;
    int exitCode = 0;
  };
  Outcome run(const std::string& commandLine, bool converter);
  using ConverterCommand = std::function<std::string(const std::filesystem::path& source,
                                                     const std::filesystem::path& target)>;
  Outcome runConverter(const std::filesystem::path& src, const std::filesystem::path& dst,
                       StatusLine line, const ConverterCommand& command);
  bool reportExit(const Outcome& outcome, StatusLine line);
  // Success only for a tool that exited with 0; else why not, naming the tool.
  platform::Status finished(const Outcome& outcome, std::string_view tool) const;

  UserPrompts& m_prompts;
  ImageToolSetup m_setup;
  ImageToolCommands m_commands;
  std::string m_lastStartError;
};

}  // namespace omr::reader
