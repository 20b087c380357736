/*
 * Implements the editor's file commands over a LayoutDocument. open routes a path by its
 * classification to image opening or layout import, and shows any failure through FilePrompts.
 * Only opening an image runs confirmDiscard first, and its Yes runs the save dialog. saveTo
 * records the path that later save dialogs and the document title use, while the date and number
 * for the suggested name are fixed at construction.
 */
#include "omr/editor/DocumentFiles.h"

#include <cstdlib>
#include <ctime>

#include "omr/editor/OpenClassification.h"

namespace omr::editor {
namespace {

// Masking rand() with this keeps it within 0..32767 whatever RAND_MAX is, so the scaled result
// lies in 0..9999.
constexpr int kRandMax15Bit = 32767;  // the range the suggested number was made for
constexpr int kSuggestedNumberRange = 9999;

}  // namespace

DocumentFiles::DocumentFiles(LayoutDocument& document, FilePrompts& prompts, LocalDate today,
                             int randomValue)
    : m_document(document), m_prompts(prompts), m_today(today), m_randomValue(randomValue) {}

OpenOutcome DocumentFiles::open(const std::filesystem::path& path) {
  const OpenClassification kind = classifyOpen(path);
  switch (kind.kind) {
    case OpenKind::Image:
      return openImage(path);
    case OpenKind::Layout:
      return importLayout(path);
    case OpenKind::Pdf:
    case OpenKind::Other:
      // Pdf and Other carry the message to show, and the document is left unchanged.
      m_prompts.showMessage(*kind.message);
      return OpenOutcome::Nothing;
  }
  // Reached only for a value outside the enum.
  return OpenOutcome::Nothing;
}

OpenOutcome DocumentFiles::openImage(const std::filesystem::path& path) {
  // The question comes before the image is read, so Cancel, or Yes with a failed save, leaves the
  // current work untouched.
  if (!confirmDiscard()) return OpenOutcome::Nothing;
  const auto opened = m_document.openImage(path);
  if (!opened) {
    m_prompts.showMessage(errorMessage(opened.error()));
    return OpenOutcome::Nothing;
  }
  if (opened->resolutionNote) m_prompts.showMessage(*opened->resolutionNote);
  return OpenOutcome::ImageOpened;
}

OpenOutcome DocumentFiles::importLayout(const std::filesystem::path& path) {
  const platform::Status imported = m_document.importLayout(path);
  if (!imported) {
    m_prompts.showMessage(errorMessage(imported.error()));
    return OpenOutcome::Nothing;
  }
  return OpenOutcome::LayoutImported;
}

bool DocumentFiles::save() {
  const auto path = m_prompts.chooseSavePath(proposedSavePath());
  return path && saveTo(*path);
}

bool DocumentFiles::saveTo(const std::filesystem::path& path) {
  const platform::Status saved = m_document.save(path);
  if (!saved) {
    m_prompts.showMessage(errorMessage(saved.error()));
    return false;
  }
  // Recorded only on success, so after a failed save the earlier path is still proposed.
  m_savedPath = path;
  return true;
}

bool DocumentFiles::confirmDiscard() {
  if (!m_document.isModified()) return true;
  switch (m_prompts.askSaveChanges(documentTitle() + " への変更を保存しますか?")) {
    case SaveAnswer::Yes:
      // save() is false when its dialog is cancelled or the write fails, and then the caller must
      // not go on.
      return save();
    case SaveAnswer::No:
      return true;
    case SaveAnswer::Cancel:
      return false;
  }
  return false;
}

std::filesystem::path DocumentFiles::proposedSavePath() const {
  if (!m_savedPath.empty()) return m_savedPath;
  const std::filesystem::path& image = m_document.imagePath();
  const std::string name =
      suggestedFileName(m_today, m_randomValue, image.empty() ? "" : image.filename().string());
  // Without an image the name is bare and relative, so it resolves against the current folder.
  return image.empty() ? std::filesystem::path(name) : image.parent_path() / name;
}

std::string DocumentFiles::documentTitle() const { return proposedSavePath().filename().string(); }

LocalDate localToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int suggestedNameNumber() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // E.g. rand() giving 16384 yields 16384 × 9999 / 32767 = 4999 after truncation; 32767 × 9999
  // still fits in an int.
  return (std::rand() & kRandMax15Bit) * kSuggestedNumberRange / kRandMax15Bit;
}

}  // namespace omr::editor
