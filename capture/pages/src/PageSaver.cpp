/*
 * Turns a scanned page into a saved image file. preparePage scales the page to the chosen output
 * size, works out its resolution and applies any enabled retouch effects. writePageFile encodes
 * the page and creates the file under the wanted name or the first free numbered alternative,
 * never replacing an existing file. savePage runs both steps, reports progress, and advances the
 * naming counter only after a successful write.
 */
#include "omr/capture/PageSaver.h"

#include <cerrno>
#include <string_view>
#include <system_error>

#include "omr/capture/PackedBgr.h"
#include "omr/capture/PageGeometry.h"
#include "omr/capture/PageResize.h"
#include "omr/imaging/Encode.h"
#include "omr/platform/Files.h"

namespace omr::capture {
namespace {

// More numbered names than this for one page means something other than a clash is wrong.
constexpr int kMaxAlternatives = 100000;

// Any format not handled in the switch, Jpeg included, is written as JPEG with the given quality.
platform::Result<imaging::EncodedImage> encodePage(const PreparedPage& page, PageFormat format,
                                                   int jpegQuality) {
  const imaging::RgbView view = page.image.view();
  switch (format) {
    case PageFormat::Bmp:
      return imaging::encodeBmp(view, page.dpi, page.dpi);
    case PageFormat::Png:
      return imaging::encodePng(view, page.dpi, page.dpi);
    case PageFormat::Jpeg:
      break;
  }
  return imaging::encodeJpeg(view, jpegQuality, page.dpi, page.dpi);
}

// Any existing entry, including a dangling symbolic link, counts as taken; a status error other
// than absence also yields a type other than not_found, so it counts as taken too.
bool taken(const std::filesystem::path& name) {
  std::error_code ignored;
  return std::filesystem::symlink_status(name, ignored).type() !=
         std::filesystem::file_type::not_found;
}

}  // namespace

PreparedPage preparePage(DibPage page, int outputSizeIndex, const RetouchSettings& retouch,
                         const PageProgress& progress) {
  PreparedPage prepared;
  const int dpiX = dotsPerInchFromPixelsPerMetre(page.pixelsPerMetreX);
  const int dpiY = dotsPerInchFromPixelsPerMetre(page.pixelsPerMetreY);
  prepared.resolutionText = resolutionText(dpiX, dpiY);
  // Only the vertical resolution is passed to the encoders, and it is 0 whenever resolutionText is
  // empty.
  prepared.dpi = prepared.resolutionText.empty() ? 0 : dpiY;

  const PixelSize pageSize{page.image.width(), page.image.height()};
  const PixelSize size = outputSize(pageSize, outputSizeIndex);
  // When the size is unchanged, the pixels are moved rather than resampled.
  prepared.image = size == pageSize ? std::move(page.image) : stretchImage(page.image.view(), size);

  progress.status(kStatusRetouching);
  if (anyEffectOn(retouch)) {
    prepared.image = toRgbImage(capture::retouch(toPackedBgr(prepared.image.view()), retouch));
  }
  return prepared;
}

platform::Result<std::filesystem::path> writePageFile(const PreparedPage& page, PageFormat format,
                                                      int jpegQuality,
                                                      const std::filesystem::path& wanted) {
  auto bytes = encodePage(page, format, jpegQuality);
  if (!bytes) return platform::Error{wanted.string() + ": " + bytes.error().message};
  const std::string_view content(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  // Number 1 is the wanted name itself. A create that fails while the name is now taken is treated
  // as a clash, and the next number is tried.
  for (int number = 1; number <= kMaxAlternatives; ++number) {
    const std::filesystem::path name = numberedAlternative(wanted, number);
    if (taken(name)) continue;
    auto written = platform::createFileAtomically(name, content);
    if (written) return name;
    if (!taken(name)) return written.error();  // not a clash: the folder or the disk failed
  }
  // Reached only when every alternative up to kMaxAlternatives was taken; it is reported as an
  // already-exists error that names the wanted file.
  return platform::Error{wanted.string() + ": " + std::generic_category().message(EEXIST)};
}

SavedPage savePage(DibPage page, PageOptions& options, const std::tm& localTime,
                   const PageProgress& progress) {
  const std::filesystem::path wanted = pageFileName(options.naming, localTime);
  progress.fileName(wanted);
  progress.status(kStatusWriting);
  SavedPage saved{
      preparePage(std::move(page), options.outputSizeIndex, options.retouch, progress), {}, {}};
  auto written = writePageFile(saved.page, options.naming.format, options.jpegQuality, wanted);
  if (!written) {
    saved.error = written.error().message;
    return saved;
  }
  saved.file = *written;
  if (saved.file != wanted) progress.fileName(saved.file);
  // Advanced only here, so a failed write leaves the counter for the next attempt.
  options.naming.counter = advanceCounter(options.naming.counter, options.step);
  progress.status(kStatusWritten);
  return saved;
}

}  // namespace omr::capture
