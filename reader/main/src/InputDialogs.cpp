/*
 * Connects the open and convert menu choices to the file and folder choosers. Chosen scan images
 * go into the image list in name order, and a chosen layout file sets the front or back layout
 * setting. PDFs, or images to turn, are processed only after an output folder is chosen as well.
 * Cancelling either chooser ends the step with nothing changed.
 */
#include "omr/reader/InputDialogs.h"

#include <string>
#include <vector>

#include "omr/reader/ImageList.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader {
namespace {

// Every format the engine reads, and the multi-page files a run splits into pages.
const FileFilter kScanImages{"スキャン画像ファイル (*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif;*.tiff;*.pdf)",
                              {"jpg", "jpeg", "png", "bmp", "gif", "tif", "tiff", "pdf"}};
const FileFilter kLayoutFiles{"マーク情報ファイル (*.ini)", {"ini"}};
const FileFilter kPdfFiles{"PDFファイル (*.pdf)", {"pdf"}};
// The images that can be turned. Unlike the scan filter, it has no TIFF or PDF.
const FileFilter kRotatableImages{"画像ファイル ", {"jpg", "jpeg", "png", "gif", "bmp"}};

constexpr std::string_view kScanImagesTitle = "スキャン画像ファイルを選択してください (複数選択可)";
constexpr std::string_view kLayoutTitle = "マーク情報ファイルを選択してください";
constexpr std::string_view kBackLayoutTitle = "マーク情報ファイル（2枚目）を選択してください";
constexpr std::string_view kPdfTitle = "PDFファイルを選択してください (複数選択可)";
constexpr std::string_view kRotateTitle = "画像ファイルを選択してください (複数選択可)";
constexpr std::string_view kJpegFolderTitle = "JPEG画像を出力するフォルダを選択してください。";
constexpr std::string_view kRotatedFolderTitle =
    "回転後の画像を出力するフォルダを選択してください。";

std::vector<std::string> chooseSeveral(UserPrompts& prompts, std::string_view title,
                                       const FileFilter& filter) {
  return prompts.chooseFilesToOpen(title, {filter}, "", true);
}

// browseForFolder with an empty initial folder; "" when cancelled.
std::string chooseOutputFolder(UserPrompts& prompts, std::string_view title) {
  // A chosen empty path also gives "", so callers stop as they would on a cancel.
  return prompts.chooseFolder(title, "").value_or("");
}

}  // namespace

void openScanImages(UserPrompts& prompts, Settings& settings) {
  const auto files = chooseSeveral(prompts, kScanImagesTitle, kScanImages);
  // Choosing nothing appends nothing, because appendToImageList returns at once on an empty list.
  appendToImageList(settings, inNameOrder(files));
}

void openLayoutFile(UserPrompts& prompts, Settings& settings, bool back) {
  // Single selection, so at most the first name is used.
  const auto files =
      prompts.chooseFilesToOpen(back ? kBackLayoutTitle : kLayoutTitle, {kLayoutFiles}, "", false);
  if (files.empty()) return;
  settings.setText(back ? setting::kIniFile2 : setting::kIniFile, files.front());
}

void chooseAndConvertPdfFiles(PreparationContext& context) {
  const auto files = chooseSeveral(context.prompts, kPdfTitle, kPdfFiles);
  if (files.empty()) return;
  const std::string folder = chooseOutputFolder(context.prompts, kJpegFolderTitle);
  if (folder.empty()) return;
  convertPdfFiles(context, inNameOrder(files), folder);
}

void chooseAndRotateImages(PreparationContext& context) {
  const auto files = chooseSeveral(context.prompts, kRotateTitle, kRotatableImages);
  if (files.empty()) return;
  const std::string folder = chooseOutputFolder(context.prompts, kRotatedFolderTitle);
  if (folder.empty()) return;
  // Unlike the PDF files, the images are passed on in the order the chooser returned them.
  rotateImages(context, files, folder);
}

}  // namespace omr::reader
