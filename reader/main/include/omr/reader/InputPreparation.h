#pragma once
// The two preparation tools of the main window: PDF files to JPEG images (optionally turned) and
// the rotation of sideways scans. Both add what they make to the image list (ImageList.h).

#include <string>
#include <string_view>
#include <vector>

#include "omr/reader/ImageTools.h"
#include "omr/reader/Settings.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

// The value of ComboRotateAngle that leaves extracted images as they are.
inline constexpr std::string_view kNoRotation = "なし";
inline constexpr std::string_view kRotatedStatus = "処理が正常終了しました。";
inline constexpr std::string_view kRotationFailedStatus = "処理に失敗しました。";

struct PreparationContext {
  UserPrompts& prompts;
  Settings& settings;  // ComboRotateAngle, ComboImageRotate; txtSource receives the results
  ImageTools& tools;
};

// For each PDF in the given order: its images are extracted into a private temporary folder
// inside `outputFolder` as "<base name>-NNN.jpg/.ppm/.pbm"; there every ".pbm" and ".ppm" page
// becomes a ".jpg" file (the original removed once both exist), and when ComboRotateAngle is not
// "なし" every ".jpg" page is turned into a ".jpeg" file (the ".jpg" removed once both exist).
// The pages then move into `outputFolder` under their own names (replacing files of exactly those
// names) and the JPEG pages (".jpeg" when turned) are appended to the list in name order. Nothing
// else in `outputFolder` is converted, removed or listed; the temporary folder is removed. False as
// soon as a tool cannot be started; the pages made so far are moved but not listed. The main
// status line ends with "変換が正常終了しました。" or "変換に失敗しました。".
bool convertPdfFiles(PreparationContext& context, const std::vector<std::string>& pdfFiles,
                     const std::string& outputFolder);

// Each image in the given order is turned by ComboImageRotate degrees (and by the orientation
// stored in it) into "<output folder>/<base name>-R.<extension>"; the first that cannot be
// started stops the loop and returns false. Then every file of the output folder whose
// extension is exactly "bmp", "gif", "png", "jpeg" or "jpg" and whose base name holds "-R" is
// appended to the list (earlier results there too; "scan-R.JPG" is made but not listed). The
// main status line ends with "処理が正常終了しました。" or "処理に失敗しました。".
bool rotateImages(PreparationContext& context, const std::vector<std::string>& imageFiles,
                  const std::string& outputFolder);

}  // namespace omr::reader
