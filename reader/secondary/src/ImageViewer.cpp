/*
 * Turns a click on a result cell into a picture of the paper. showImage picks the input file with
 * viewerImageIndex and refuses unreadable sheets with a status message. It then gets the decoded
 * scan through holdScan, which keeps the last scan and its path as the only state between calls.
 * The picture is turned when the sheet's flag and the checkbox disagree. Finally the question's
 * region is found, moved by that file's zero offsets, fitted to the screen and copied out.
 */
#include "omr/reader/ImageViewer.h"

#include <strings.h>

#include <cstdlib>

#include "omr/imaging/Decode.h"
#include "omr/reader/GridActions.h"

namespace omr::reader {
namespace {

std::string captionOf(const std::string& path, const imaging::RgbImage& scan) {
  // The size is the whole scan's, not the region's or the shown picture's.
  return "画像ﾌｧｲﾙ=" + path + "  画像ｻｲｽﾞ=(" + std::to_string(scan.width()) + "x" +
         std::to_string(scan.height()) + ")";
}

// An offsets list shorter than the file list gives 0 for the missing files, so their regions stay
// at the layout's own positions.
int offsetOf(const std::vector<int>& offsets, int image) {
  return image < static_cast<int>(offsets.size()) ? offsets[static_cast<std::size_t>(image)] : 0;
}

}  // namespace

ImageViewer::ImageViewer(Loader load) : m_load(std::move(load)) {
  // An empty Loader falls back to the image decoders.
  if (!m_load)
    m_load = [](const std::filesystem::path& path) { return imaging::decodeImageFile(path); };
}

bool isRotatedSheet(const TextGrid& grid, int row) {
  const std::string& flag = grid.text(row, grid.cols() - 2);
  // Any case counts: "TRUE" and "true" match too.
  if (strcasecmp(flag.c_str(), "True") == 0) return true;
  char* end = nullptr;
  // strtol skips leading whitespace and stops at the first non-digit: "1", "-2" and "3x" count as
  // turned, while "0", "" and "abc" do not, since nothing is parsed and end stays at the start.
  const long value = std::strtol(flag.c_str(), &end, 10);
  return end != flag.c_str() && value != 0;
}

std::optional<ViewerShot> ImageViewer::showImage(const ResultTables& tables, const ViewerRun& run,
                                                 int row, int col, bool forceRotate,
                                                 PixelSize screen, UserPrompts& prompts) {
  const std::optional<int> image = viewerImageIndex(row, col, run.twoSided, run.frontFieldCount);
  if (!image || *image >= static_cast<int>(run.inputFiles.size()) || row >= tables.grid.rows()) {
    return std::nullopt;
  }
  const std::string& path = run.inputFiles[static_cast<std::size_t>(*image)];
  // Told before the scan is read: an unreadable sheet's scan is often one no decoder takes.
  if (isUnreadableSheet(tables, row)) {
    prompts.setStatus(StatusLine::ResultPanel, std::string(kCannotShowLead) + path);
    return std::nullopt;
  }
  if (!holdScan(path)) return std::nullopt;
  // The != works as an exclusive or: a flagged sheet with the box ticked is shown unturned.
  const bool turned = isRotatedSheet(tables.grid, row) != forceRotate;
  const auto region = questionRegion(tables.markDefinitions, col, offsetOf(run.zeroOffsetX, *image),
                                     offsetOf(run.zeroOffsetY, *image));
  if (!region) return std::nullopt;
  const PixelSize shown = shownSize({region->width, region->height}, screen);
  auto picture = copyRegion(m_held, *region, turned, shown);
  if (!picture) return std::nullopt;
  return ViewerShot{captionOf(path, m_held), std::move(picture).value()};
}

bool ImageViewer::holdScan(const std::string& path) {
  // A matching path alone is not enough; an empty held image means nothing is held.
  if (path == m_heldPath && !m_held.empty()) return true;
  // Clearing first means a failed decode leaves nothing held under the old path, so the next click
  // on that sheet tries to decode again.
  m_heldPath.clear();
  m_held = imaging::RgbImage();
  auto decoded = m_load(path);
  if (!decoded) return false;
  m_held = std::move(decoded).value();
  m_heldPath = path;
  return true;
}

}  // namespace omr::reader
