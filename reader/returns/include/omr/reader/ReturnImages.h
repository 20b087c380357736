#pragma once
// Return images: after the score file is written (when chkFeedbackValid is on), every scanned
// image of the last run is copied, marked up by the converter, into the folder base + "-返却"
// beside the score file, as "<scan's output stem>.jpg"; then all of them are bound into one PDF
// there, base + ".pdf", this run's images only and in input order. An image or PDF counts as
// made only when its tool succeeded and the file is whole; what was not made is told to the
// user in one warning. The list of return images goes on to the renaming panel when
// chkFeedbackRename is on.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/ImageTools.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/ReturnImageOptions.h"
#include "omr/reader/ScoreFile.h"
#include "omr/reader/Settings.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

inline constexpr std::string_view kReturnFolderSuffix = "-返却";
inline constexpr std::string_view kReturnImageExtension = ".jpg";
// Shown on the main message line while the PDF is bound.
inline constexpr std::string_view kReturnPdfStatus = "処理中... しばらくお待ち下さい...";
// Heads the warning that lists every return image and PDF not made, one line each.
inline constexpr std::string_view kReturnImagesFailedMessage = "返却画像を作成できませんでした。";

// What the return images take from the last batch run.
struct ReturnImageRun {
  std::vector<std::string> inputFiles;  // in run order; two-sided: front, back, front, ...
  // The batch run's output stem of each input (scans sharing a base name get "-2", ...); a scan
  // not in it is named by its own base name.
  std::map<std::string, std::string> outputStems;
  bool twoSided = false;
  int frontQuestionCount = 0;   // fields of the front's result (frontFieldCount)
  int frontImageAreaCount = 0;  // [IMAGEAREA] entries of the front layout
  int scanDpi = 300;            // of the last image read
};

struct ReturnImagesContext {
  UserPrompts& prompts;
  const Settings& settings;
  // Answer keys and rotation flags from the result table; mark and image-area positions from
  // the layout definitions it keeps.
  const ResultTables& tables;
  ImageTools& tools;
  ReturnImageRun run;
  std::filesystem::path layoutFile;  // the front layout (txtIniFile): the total's position
};

struct ReturnImagesMade {
  std::filesystem::path folder;
  // One per scanned image, in input order; "" where that image failed.
  std::vector<std::string> images;
  std::string pdf;  // "" when no PDF was made
  // "<scan or PDF>: <why>" for every image and the PDF not made; the user was warned of them.
  std::vector<std::string> problems;
  bool openRenaming = false;  // chkFeedbackRename: hand `images` to the renaming panel
};

// `sheets` as scoreFile gives them, one per sheet row in row order; the score file was written
// into `scoreFolder` under the base name `baseName` (txtDest).
ReturnImagesMade makeReturnImages(ReturnImagesContext& context,
                                  const std::filesystem::path& scoreFolder,
                                  std::string_view baseName, const std::vector<SheetScore>& sheets);

// One return image: `scan` drawn with `options` into `folder` as `stem` + ".jpg". Its path once
// the converter exited with 0 and the image decodes whole, else why not; nothing half-written is
// left under the name. A scan that already lies in `folder` under the output name is never
// replaced.
platform::Result<std::string> makeReturnImage(ImageTools& tools, const std::string& options,
                                              const std::filesystem::path& scan,
                                              const std::filesystem::path& folder,
                                              std::string_view stem);

}  // namespace omr::reader
