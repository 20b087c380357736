/*
 * Makes the return images of a scoring run and binds them into one PDF. One option set is built
 * from the style and the result table's definitions. Then every sheet's score is turned into
 * converter options per scanned image, and each scan is converted into the folder
 * "<baseName><suffix>" under the score folder. Inputs are taken in order, one per sheet, or two
 * per sheet (front, then back) for two-sided runs. A failed or missing image leaves an empty
 * entry, so made.images stays aligned with the inputs.
 */
#include "omr/reader/ReturnImages.h"

#include <algorithm>
#include <system_error>

#include "TextNumbers.h"
#include "omr/reader/FeedbackScorePos.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPdfExtension = ".pdf";

// The hidden rotation flag of a sheet row: 1 when the sheet was scanned upside down.
bool isRotated(const TextGrid& grid, int row) {
  // The flag lives in the second-to-last column. Any text that does not parse to 1 counts as not
  // rotated.
  return parseWholeNumber(grid.text(row, grid.cols() - 2)) == 1;
}

ReturnImageInputs inputsOf(const ReturnImagesContext& context) {
  ReturnImageInputs inputs;
  inputs.marks = context.tables.markDefinitions;
  inputs.imageAreas = context.tables.imageAreaDefinitions;
  inputs.answerKeys = answerKeysOf(context.tables.grid);
  inputs.scorePos = ReadFeedbackScorePos(context.layoutFile);
  inputs.frontQuestionCount = context.run.frontQuestionCount;
  inputs.frontImageAreaCount = context.run.frontImageAreaCount;
  inputs.scanDpi = context.run.scanDpi;
  return inputs;
}

// Image 0 of a two-sided sheet is its front and image 1 its back; one-sided runs mark every image
// alike.
ImageSide sideOf(bool twoSided, std::size_t imageOfSheet) {
  if (!twoSided) return ImageSide::OneSided;
  return imageOfSheet == 0 ? ImageSide::Front : ImageSide::Back;
}

// Every image file in the folder goes into the PDF; an old PDF of the same name is removed
// first, so that a binder that fails leaves no outdated one to be taken for the new.
std::string bindPdf(ReturnImagesContext& context, const ReturnImagesMade& made,
                    std::string_view baseName, double scalePercent) {
  context.prompts.setStatus(StatusLine::Main, kReturnPdfStatus);
  // The first image actually made is handed to the binder. When every entry is empty, no PDF is
  // attempted and the result is empty.
  const auto first = std::find_if(made.images.begin(), made.images.end(),
                                  [](const std::string& image) { return !image.empty(); });
  if (first == made.images.end()) return {};
  std::error_code error;
  fs::remove(made.folder / (std::string(baseName) + std::string(kPdfExtension)), error);
  const std::string pdf =
      context.tools.folderToPdf(*first, baseName, scalePercent, context.run.scanDpi);
  // Success needs a non-empty path that names an existing regular file.
  return !pdf.empty() && fs::is_regular_file(pdf, error) ? pdf : std::string();
}

}  // namespace

std::string makeReturnImage(ImageTools& tools, const std::string& options, const fs::path& scan,
                            const fs::path& folder) {
  const fs::path stem = scan.stem();
  // An empty scan path, as given for a missing input, has an empty stem and yields no image.
  if (stem.empty()) return {};
  const fs::path output = folder / (stem.string() + std::string(kReturnImageExtension));
  std::error_code error;
  // The output must never be the scan itself, or converting would write over the scan. When the
  // output does not exist yet, equivalent reports false and conversion goes on.
  if (fs::equivalent(scan, output, error)) return {};
  // Last time's image must not pass for this one when the converter fails.
  fs::remove(output, error);
  if (!tools.convertWithOptions(options, scan, output, StatusLine::ResultPanel)) return {};
  // A converter that reports success but writes nothing still yields an empty entry.
  return fs::is_regular_file(output, error) ? output.string() : std::string();
}

ReturnImagesMade makeReturnImages(ReturnImagesContext& context, const fs::path& scoreFolder,
                                  std::string_view baseName,
                                  const std::vector<SheetScore>& sheets) {
  const ReturnImageStyle style = returnImageStyle(context.settings, context.run.scanDpi);
  const ReturnImageOptions options(style, inputsOf(context));
  ReturnImagesMade made;
  made.folder = scoreFolder / (std::string(baseName) + std::string(kReturnFolderSuffix));
  std::error_code error;
  fs::create_directories(made.folder, error);

  const std::vector<std::string>& inputs = context.run.inputFiles;
  const std::size_t imagesPerSheet = context.run.twoSided ? 2 : 1;
  for (std::size_t sheet = 0; sheet < sheets.size(); ++sheet) {
    // sheets is in row order, so sheet n is the table row kFirstSheetRow + n.
    const bool rotated = isRotated(context.tables.grid, kFirstSheetRow + static_cast<int>(sheet));
    for (std::size_t image = 0; image < imagesPerSheet; ++image) {
      // For example, two-sided with sheet 2, image 1: input 2 * 2 + 1 = 5.
      const std::size_t input = sheet * imagesPerSheet + image;
      // Fewer input files than sheet images gives an empty path, hence an empty entry.
      const fs::path scan = input < inputs.size() ? fs::path(inputs[input]) : fs::path();
      const std::string text =
          options.forImage(sheets[sheet], rotated, sideOf(context.run.twoSided, image));
      made.images.push_back(makeReturnImage(context.tools, text, scan, made.folder));
      // Lets pending window events run between conversions.
      context.prompts.processPendingEvents();
    }
  }
  made.pdf = bindPdf(context, made, baseName, style.scalePercent);
  made.openRenaming = context.settings.isChecked(setting::kChkFeedbackRename);
  return made;
}

}  // namespace omr::reader
