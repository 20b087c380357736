#pragma once
// Saving one captured page: its name, resolution, output size, retouch and file. A page is
// never written over an existing file: a taken name gets "-2", "-3", ... before the extension.
// The counter advances only when the file has been written.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "omr/capture/DibPage.h"
#include "omr/capture/PageNames.h"
#include "omr/capture/Retouch.h"
#include "omr/platform/Result.h"

namespace omr::capture {

inline constexpr const char* kStatusWriting = "ファイル出力中です。しばらくお待ちください。";
inline constexpr const char* kStatusRetouching = "ﾚﾀｯﾁ処理中...";
inline constexpr const char* kStatusWritten = "ファイル出力完了";

// What a page is saved with: the dialog's fields at the moment the page arrives.
struct PageOptions {
  PageNaming naming;
  std::int64_t step = 1;
  int jpegQuality = 75;
  int outputSizeIndex = 0;
  RetouchSettings retouch;
};

// The page ready for its file: scaled and retouched, with its resolution.
struct PreparedPage {
  imaging::RgbImage image;
  int dpi = 0;                 // the vertical resolution written with the file; 0 = unknown
  std::string resolutionText;  // "300dpi", or "" when unknown
};

// Tells the window what happens while a page is saved.
struct PageProgress {
  std::function<void(const std::string&)> status = [](const std::string&) {};
  std::function<void(const std::filesystem::path&)> fileName = [](const std::filesystem::path&) {};
};

// Takes the page's pixels: a page kept at its size without retouch is saved without a copy.
PreparedPage preparePage(DibPage page, int outputSizeIndex, const RetouchSettings& retouch,
                         const PageProgress& progress = {});

// Encodes the page and writes it under `wanted`, or under its first free numbered alternative.
// Returns the name written; the error names the file and the reason.
platform::Result<std::filesystem::path> writePageFile(const PreparedPage& page, PageFormat format,
                                                      int jpegQuality,
                                                      const std::filesystem::path& wanted);

struct SavedPage {
  PreparedPage page;
  std::filesystem::path file;  // empty when the file could not be written
  std::string error;           // why, naming the file
};

// The whole of saving one page with the dialog's fields; on success `options.naming.counter`
// moves on by the step. `localTime` names pages saved without counter and prefix.
SavedPage savePage(DibPage page, PageOptions& options, const std::tm& localTime,
                   const PageProgress& progress = {});

}  // namespace omr::capture
