#pragma once
// The layout editor's file commands over its document: open an image or import a layout (by
// dialog or drop), save, and the question about unsaved changes before they would be lost.

#include <filesystem>
#include <string>

#include "omr/editor/FilePrompts.h"
#include "omr/editor/LayoutDocument.h"

namespace omr::editor {

enum class OpenOutcome { Nothing, ImageOpened, LayoutImported };

class DocumentFiles {
 public:
  // `today` and `randomValue` make the suggested file name (see suggestedFileName).
  DocumentFiles(LayoutDocument& document, FilePrompts& prompts, LocalDate today, int randomValue);

  // Decides by the name's ending what the file is. Opening another image over unsaved changes
  // first asks to save them: Yes saves (a failed or cancelled save opens nothing), No discards,
  // Cancel keeps everything.
  OpenOutcome open(const std::filesystem::path& path);

  // The save dialog proposing proposedSavePath(), then saveTo. False when cancelled or failed.
  bool save();
  // Writes without a dialog; failures are shown. Later saves propose this path.
  bool saveTo(const std::filesystem::path& path);

  // The close question: true when the program may go on (saved, discarded or unmodified).
  bool confirmDiscard();

  // The path the save dialog proposes: the last saved one, else the suggested name beside the
  // open image (or in the current folder).
  std::filesystem::path proposedSavePath() const;
  // The name the save question calls the document by.
  std::string documentTitle() const;

 private:
  OpenOutcome openImage(const std::filesystem::path& path);
  OpenOutcome importLayout(const std::filesystem::path& path);

  LayoutDocument& m_document;
  FilePrompts& m_prompts;
  LocalDate m_today;
  int m_randomValue;
  std::filesystem::path m_savedPath;
};

// Today's local date and the random number of a suggested name, drawn as the editor always has:
// rand() × 9999 / 32767 with the generator seeded from the clock.
LocalDate localToday();
int suggestedNameNumber();

}  // namespace omr::editor
