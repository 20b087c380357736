/*
 * Copies every image of the last run under a name built from the result table. RenameImages first
 * rejects an empty pattern and asks for an output folder. Renaming::run then deletes the old log
 * and walks images 1 to inputFileCount in order. For each image it builds the name, checks the
 * folder, the name's length and whether the name would clobber another source, and optionally
 * binds a PDF. It then copies the image and rewrites the log with every line so far. The first
 * failure ends the walk. The constructor resolves the sources once, and the log lines accumulate
 * across images.
 */
#include "omr/reader/RenameImages.h"

#include <limits.h>
#include <unistd.h>

#include <optional>
#include <set>
#include <system_error>

#include "omr/platform/Files.h"
#include "omr/reader/RenamePattern.h"
#include "omr/reader/ResultTables.h"
#include "omr/reader/SettingNames.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLogArrow = " -> ";
constexpr std::string_view kSingleSidedSuffix = ".jpg";
constexpr std::string_view kPdfSuffix = ".pdf";
constexpr long long kNameColumn = 0;

std::string removedAll(std::string text, std::string_view piece) {
  // After an erase the search resumes at the erase point: "x.jpg.jpg" becomes "x". The match is
  // case-sensitive, so ".JPG" stays.
  for (std::size_t pos = text.find(piece); pos != std::string::npos; pos = text.find(piece, pos)) {
    text.erase(pos, piece.size());
  }
  return text;
}

fs::path resolved(const fs::path& path) {
  std::error_code error;
  const fs::path result = fs::weakly_canonical(path, error);
  // A path that cannot be resolved is compared as written, so the clobber checks still run on it.
  return error ? path : result;
}

// Copies through a temporary file beside the destination, so that a failed copy leaves an
// earlier file of that name whole. The temporary name is short: the destination's own name may
// already be as long as a name can be.
std::error_code copyReplacing(const fs::path& source, const fs::path& destination) {
  // One temporary name per process; each copy renames it away before the next copy starts.
  const fs::path temporary = destination.parent_path() / (".omr-copy-" + std::to_string(::getpid()));
  std::error_code error;
  if (!fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error)) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return error;
  }
  // rename replaces a destination that already exists, so an earlier copy is swapped out only once
  // the new bytes are complete.
  fs::rename(temporary, destination, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
  }
  return error;
}

// The longest file name (in bytes) the file systems in use take.
constexpr std::size_t kLongestFileName = NAME_MAX;

class Renaming {
 public:
  Renaming(RenameContext& context, const RenameFields& fields,
           const std::vector<std::string>& sources, bool returnImages)
      : m_c(context),
        m_fields(fields),
        m_sources(sources),
        m_returnImages(returnImages),
        m_log(context.workFolder / kRenameLogName) {
    for (const std::string& source : sources) m_resolvedSources.insert(resolved(source));
  }

  RenameOutcome run(const fs::path& outputFolder) {
    m_pieces = patternPieces(m_fields.pattern);
    std::error_code error;
    // Deleting the old log leaves only this run's lines in it; a missing log is not an error here.
    fs::remove(m_log, error);
    for (int i = 1; i <= m_c.run.inputFileCount; ++i) {
      const std::optional<RenameOutcome> stop = copyImage(i, outputFolder);
      if (stop) return *stop;
    }
    // The log exists only if at least one copy was logged, so a run with no images opens nothing.
    if (fs::exists(m_log, error) && m_c.openLog) m_c.openLog(m_log);
    return RenameOutcome::Completed;
  }

 private:
  // The name of image i (1-based): nothing when a piece names a cell outside the table.
  std::optional<std::string> nameOf(int i) const {
    // Two-sided images 1 and 2 share row kFirstSheetRow and images 3 and 4 the next row;
    // single-sided image 1 is row kFirstSheetRow.
    const int row = m_c.run.twoSided ? (i - 1) / 2 + kFirstSheetRow : i + kFirstSheetRow - 1;
    std::string name = m_fields.prefix;
    for (const std::string& piece : m_pieces) {
      const std::optional<long long> column = pieceColumn(piece);
      if (!column) {
        name += piece;
        continue;
      }
      // A row past the table's end fails too, not just a column outside it.
      const bool inTable = *column >= 0 && *column < m_c.grid.cols() && row < m_c.grid.rows();
      if (!inTable) return std::nullopt;
      const std::string& cell = m_c.grid.text(row, static_cast<int>(*column));
      // Column 0's cell gets the output stem first. Every cell loses ".jpg", so "scan.jpg" adds
      // "scan".
      name += removedAll(*column == kNameColumn ? withOutputStem(cell, i) : cell, ".jpg");
    }
    name += m_fields.postfix;
    if (!m_c.run.twoSided) return name + std::string(kSingleSidedSuffix);
    // Odd images are fronts and even images are backs.
    return name + std::string(i % 2 == 1 ? kFrontSuffix : kBackSuffix);
  }

  // The sheet's image name with its base name replaced by the output stem of image i's sheet
  // (its front in a two-sided run); as it is when the stem is not known.
  std::string withOutputStem(const std::string& imageName, int i) const {
    // Two-sided images 3 and 4 both give index 2, the front of sheet 2, so a back is named after
    // its front's stem.
    const std::size_t front = static_cast<std::size_t>(m_c.run.twoSided ? (i - 1) / 2 * 2 : i - 1);
    if (front >= m_sources.size()) return imageName;
    const std::string& source = m_sources[front];
    std::string stem;
    if (m_returnImages) {
      stem = fs::path(source).stem().string();
    } else if (const auto found = m_c.run.outputStems.find(source); found != m_c.run.outputStems.end()) {
      stem = found->second;
    } else {
      return imageName;
    }
    // The sheet name's own extension is kept, so the later ".jpg" removal strips it.
    return stem + fs::path(imageName).extension().string();
  }

  std::optional<RenameOutcome> copyImage(int i, const fs::path& outputFolder) {
    const std::optional<std::string> name = nameOf(i);
    // A missing name or a missing source shows the general column-number message.
    if (!name || i > static_cast<int>(m_sources.size())) return fail();
    std::error_code error;
    // The folder is checked for every image, so a folder that disappears mid-run stops with
    // NoOutputFolder.
    if (!fs::is_directory(outputFolder, error)) {
      m_c.prompts.showMessage(kNoOutputFolderMessage, "", MessageIcon::Warning, MessageButtons::Ok);
      return RenameOutcome::NoOutputFolder;
    }
    const fs::path source = m_sources[i - 1];
    const std::string fileName = withForbiddenCharactersReplaced(*name);
    const fs::path destination = outputFolder / fileName;
    // Counted in bytes after the replacements, plus ".pdf" when a PDF is made: with NAME_MAX at
    // 255, a 252-byte name and a PDF gives 256 and stops.
    if (fileName.size() + (m_returnImages ? kPdfSuffix.size() : 0) > kLongestFileName) {
      return fail(kRenameNameTooLongLead, fileName);
    }
    // Checked before the PDF or copy is made, so nothing is written under a clobbering name.
    if (isAnotherSource(source, destination)) return fail(kRenameWouldReplaceScanLead, destination.string());
    if (m_returnImages) {
      m_c.tools.imageToPdf(source, destination.string() + std::string(kPdfSuffix),
                           scalePercentOf(m_c.settings.text(setting::kTxtFeedbackResize)),
                           m_c.run.scanDpi);
    }
    if (const std::error_code copied = copyUnlessSource(source, destination)) {
      return fail(kRenameCopyFailedLead, platform::describeFileError(destination, copied.value()));
    }
    m_logLines.push_back(source.string() + std::string(kLogArrow) + destination.string());
    // The whole file is rewritten after every copy, so a later stop still leaves a line for each
    // copy made.
    if (const platform::Status logged = platform::writeCp932Lines(m_log, m_logLines); !logged) {
      return fail(kRenameCopyFailedLead, logged.error().message);
    }
    return std::nullopt;
  }

  // Another source image under that name would be changed, which renaming never does.
  bool isAnotherSource(const fs::path& source, const fs::path& destination) const {
    const fs::path target = resolved(destination);
    // A destination that is this image's own source is not counted as another source.
    return target != resolved(source) && m_resolvedSources.contains(target);
  }

  // A destination that is the source itself already holds the copy.
  std::error_code copyUnlessSource(const fs::path& source, const fs::path& destination) const {
    std::error_code error;
    if (resolved(destination) == resolved(source)) {
      // Nothing is copied onto itself. Only a missing source is reported, as no such file.
      if (!fs::exists(source, error) && !error) error = std::make_error_code(std::errc::no_such_file_or_directory);
      return error;
    }
    return copyReplacing(source, destination);
  }

  RenameOutcome fail() const { return stopWith(std::string(kRenameErrorMessage)); }
  RenameOutcome fail(std::string_view lead, const std::string& what) const {
    return stopWith(std::string(lead) + what + std::string(kRenameStopped));
  }
  RenameOutcome stopWith(const std::string& message) const {
    // Every failure shows one warning and returns Failed.
    m_c.prompts.showMessage(message, "", MessageIcon::Warning, MessageButtons::Ok);
    return RenameOutcome::Failed;
  }

  RenameContext& m_c;
  const RenameFields& m_fields;
  const std::vector<std::string>& m_sources;
  bool m_returnImages;
  fs::path m_log;
  std::set<fs::path> m_resolvedSources;
  std::vector<std::string> m_pieces;
  std::vector<std::string> m_logLines;
};

}  // namespace

RenameOutcome RenameImages(RenameContext& context, const RenameFields& fields,
                           const std::vector<std::string>& sources, bool returnImages) {
  if (fields.pattern.empty()) {
    context.prompts.showMessage(kNoPatternMessage, "", MessageIcon::Warning, MessageButtons::Ok);
    return RenameOutcome::NoPattern;
  }
  // A cancelled chooser yields no value, read as an empty folder.
  const std::string folder = context.prompts.chooseFolder(kOutputFolderTitle, "").value_or("");
  if (folder.empty()) return RenameOutcome::Cancelled;
  return Renaming(context, fields, sources, returnImages).run(folder);
}

}  // namespace omr::reader
