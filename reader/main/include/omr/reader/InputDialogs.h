#pragma once
// The main window's buttons that fill the image list and the layout-file boxes through file and
// folder dialogs. Cancelling any dialog changes nothing.

#include "omr/reader/InputPreparation.h"
#include "omr/reader/Settings.h"
#include "omr/reader/UserPrompts.h"

namespace omr::reader {

// cmdOpen: scan images (several allowed), appended to the list after the order fix.
void openScanImages(UserPrompts& prompts, Settings& settings);
// cmdOpenIni / cmdOpenIni2: one layout file replaces the box of the front or the back.
void openLayoutFile(UserPrompts& prompts, Settings& settings, bool back);
// btnPDF: PDF files (order fix applied), then the output folder, then convertPdfFiles.
void chooseAndConvertPdfFiles(PreparationContext& context);
// btnRotate: images (in the dialog's order), then the output folder, then rotateImages.
void chooseAndRotateImages(PreparationContext& context);

}  // namespace omr::reader
