/*
 * Makes one annotated return image per scanned page of every scored sheet, then binds them into
 * one PDF. makeReturnImages builds the style and options once and creates the output folder. For
 * each sheet and side it picks the scan by index, asks the options for converter arguments and
 * calls makeReturnImage. made.images keeps one slot per page, empty where nothing was made, and
 * made.problems gets one line per failure. bindPdf and reportProblems then run over that record.
 */
#include "omr/reader/ReturnImages.h"

#include <algorithm>
#include <system_error>

#include "omr/reader/FeedbackScorePos.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/TextNumbers.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;

// The hidden rotation flag of a sheet row: 1 when the sheet was scanned upside down.
bool isRotated(const TextGrid& grid, int row) {
  // The flag sits in the second column from the right. Any text other than the whole number 1
  // counts as not rotated.
  return parseWholeNumber(grid.text(row, grid.cols() - 2)) == 1;
}

ReturnImageInputs inputsOf(const ReturnImagesContext& context) {
  ReturnImageInputs inputs;
  inputs.marks = context.tables.markDefinitions;
  inputs.imageAreas = context.tables.imageAreaDefinitions;
  inputs.answerKeys = answerKeysOf(context.tables.grid);
  // The layout file is read once per run, not once per image.
  inputs.scorePos = ReadFeedbackScorePos(context.layoutFile);
  inputs.frontQuestionCount = context.run.frontQuestionCount;
  inputs.frontImageAreaCount = context.run.frontImageAreaCount;
  inputs.scanDpi = context.run.scanDpi;
  return inputs;
}

// Without a mapped name the scan's file name minus its extension is used. An empty scan path
// yields an empty stem, which makeReturnImage refuses.
std::string stemOf(const ReturnImageRun& run, const fs::path& scan) {
  const auto found = run.outputStems.find(scan.string());
  return found != run.outputStems.end() ? found->second : scan.stem().string();
}

// In a two-sided run a sheet's first image is its front and its second its back.
ImageSide sideOf(bool twoSided, std::size_t imageOfSheet) {
  if (!twoSided) return ImageSide::OneSided;
  return imageOfSheet == 0 ? ImageSide::Front : ImageSide::Back;
}

// Exactly this run's return images, in input order; an old PDF of the same name is removed
// first, so that a binder that fails leaves no outdated one to be taken for the new.
void bindPdf(ReturnImagesContext& context, ReturnImagesMade& made, std::string_view baseName,
             double scalePercent) {
  context.prompts.setStatus(StatusLine::Main, kReturnPdfStatus);
  std::vector<fs::path> images;
  for (const std::string& image : made.images) {
    if (!image.empty()) images.emplace_back(image);
  }
  // filename() keeps only the last part of baseName, so the PDF always lands in made.folder.
  const fs::path pdf = made.folder / (fs::path(baseName).filename().string() + ".pdf");
  // The binder is not called at all, so an older PDF of that name stays.
  if (images.empty()) {
    made.problems.push_back(pdf.string() + ": no return image to bind");
    return;
  }
  std::error_code error;
  // A PDF that does not exist is no error here, so the result is ignored.
  fs::remove(pdf, error);
  const platform::Status bound =
      context.tools.bindPdf(images, pdf, scalePercent, context.run.scanDpi);
  if (bound) {
    made.pdf = pdf.string();
  } else {
    made.problems.push_back(pdf.string() + ": " + bound.error().message);
  }
}

// One line for the user about every image or PDF that was not made.
void reportProblems(UserPrompts& prompts, const ReturnImagesMade& made) {
  // A run without problems shows no warning.
  if (made.problems.empty()) return;
  std::string text(kReturnImagesFailedMessage);
  for (const std::string& problem : made.problems) text += "\r\n" + problem;
  prompts.warn(text);
}

}  // namespace

platform::Result<std::string> makeReturnImage(ImageTools& tools, const std::string& options,
                                              const fs::path& scan, const fs::path& folder,
                                              std::string_view stem) {
  // An empty stem means there is no scan for this page.
  if (stem.empty()) return platform::Error{"no scanned image for this sheet"};
  const fs::path output = folder / (std::string(stem) + std::string(kReturnImageExtension));
  std::error_code error;
  // A failed comparison yields false, so conversion goes ahead. A true result would mean writing
  // over the scan itself.
  if (fs::equivalent(scan, output, error))
    return platform::Error{"the scan itself lies in the output folder under that name"};
  // Last time's image must not pass for this one when the converter fails.
  fs::remove(output, error);
  const platform::Status made =
      tools.convertWithOptions(options, scan, output, StatusLine::ResultPanel);
  if (!made) return made.error();
  return output.string();
}

ReturnImagesMade makeReturnImages(ReturnImagesContext& context, const fs::path& scoreFolder,
                                  std::string_view baseName,
                                  const std::vector<SheetScore>& sheets) {
  // Style and options are built once and shared by every image of the run.
  const ReturnImageStyle style = returnImageStyle(context.settings, context.run.scanDpi);
  const ReturnImageOptions options(style, inputsOf(context));
  ReturnImagesMade made;
  made.folder = scoreFolder / (std::string(baseName) + std::string(kReturnFolderSuffix));
  std::error_code error;
  // A folder that cannot be made is not reported here.
  fs::create_directories(made.folder, error);

  const std::vector<std::string>& inputs = context.run.inputFiles;
  // Scans are taken in order, each sheet's images following each other. With two sides, sheet 1's
  // back is input 1 * 2 + 1 = 3.
  const std::size_t imagesPerSheet = context.run.twoSided ? 2 : 1;
  for (std::size_t sheet = 0; sheet < sheets.size(); ++sheet) {
    // Rotation comes from the sheet's row and applies to both its sides.
    const bool rotated = isRotated(context.tables.grid, kFirstSheetRow + static_cast<int>(sheet));
    for (std::size_t image = 0; image < imagesPerSheet; ++image) {
      const std::size_t input = sheet * imagesPerSheet + image;
      // With fewer input files than pages, the missing ones get an empty path. Their problem line
      // then names the sheet counted from 1.
      const fs::path scan = input < inputs.size() ? fs::path(inputs[input]) : fs::path();
      const std::string text =
          options.forImage(sheets[sheet], rotated, sideOf(context.run.twoSided, image));
      const auto returned =
          makeReturnImage(context.tools, text, scan, made.folder, stemOf(context.run, scan));
      // One slot per page even on failure, so made.images stays aligned with the inputs.
      made.images.push_back(returned ? *returned : std::string());
      if (!returned) {
        const std::string what = scan.empty() ? "sheet " + std::to_string(sheet + 1) : scan.string();
        made.problems.push_back(what + ": " + returned.error().message);
      }
      // Lets the user interface respond between conversions.
      context.prompts.processPendingEvents();
    }
  }
  // Binding runs even after failures, over whichever images were made.
  bindPdf(context, made, baseName, style.scalePercent);
  reportProblems(context.prompts, made);
  made.openRenaming = context.settings.isChecked(setting::kChkFeedbackRename);
  return made;
}

}  // namespace omr::reader
