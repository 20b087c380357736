/*
 * Serves image files in a folder as scanned pages. Each batch lists the folder's image files
 * sorted by path, and each nextPage call decodes the next one into an RGB page that carries the
 * resolution the file declares. open only checks that the folder exists. abilities sets only
 * whether there is a feeder, so resolution is not settable and RGB is the default and only pixel
 * type. A cancellation flag, cleared by startBatch, ends a batch at the next call.
 */
#include "FolderFeeder.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

#include "omr/imaging/Decode.h"
#include "omr/imaging/ScanDensity.h"

namespace omr::twain {
namespace fs = std::filesystem;
namespace {

bool hasImageExtension(const fs::path& file) {
  static constexpr std::array<std::string_view, 7> kExtensions{".jpg", ".jpeg", ".png", ".bmp",
                                                               ".gif", ".tif", ".tiff"};
  std::string extension = file.extension().string();
  // Lowercased first, so .JPG and .Tiff match too.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

// The resolution the file declares (JFIF density, PNG pHYs, TIFF resolution); 0 when none.
double declaredDpi(const fs::path& file) {
  const imaging::JfifDensity density = imaging::readScanDensity(file);
  // Only the horizontal density is used; a missing or non-positive one gives 0.
  return density.found && density.x > 0 ? density.x : 0.0;
}

Page rgbPage(const imaging::RgbImage& image, double dpi) {
  Page page;
  page.kind = PixelKind::Rgb;
  page.width = image.width();
  page.height = image.height();
  page.pixels.assign(image.data(), image.data() + image.sizeBytes());
  page.dotsPerInch = dpi;
  return page;
}

}  // namespace

FolderFeeder::FolderFeeder(fs::path folder, bool hasFeeder)
    : m_folder(std::move(folder)), m_hasFeeder(hasFeeder) {}

std::vector<fs::path> FolderFeeder::sheetsOf(const fs::path& folder) {
  std::vector<fs::path> sheets;
  std::error_code error;
  // The non-throwing overloads are used: an unreadable folder yields an empty list, which
  // startBatch reports as no sheets.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error) && hasImageExtension(entry.path())) {
      sheets.push_back(entry.path());
    }
  }
  // Sorting by path fixes the page order, e.g. a.png before b.jpg.
  std::sort(sheets.begin(), sheets.end());
  return sheets;
}

platform::Status FolderFeeder::open() {
  std::error_code error;
  if (!fs::is_directory(m_folder, error)) {
    return platform::Error{"no such folder: " + m_folder.string()};
  }
  return platform::success();
}

SourceAbilities FolderFeeder::abilities() const {
  SourceAbilities abilities;
  abilities.hasFeeder = m_hasFeeder;
  return abilities;
}

platform::Status FolderFeeder::startBatch(const ScanSettings& settings) {
  m_cancelled = false;
  m_batch = sheetsOf(m_folder);
  m_next = 0;
  if (m_batch.empty()) return platform::Error{"no sheets in " + m_folder.string()};
  const bool wholeFeeder = m_hasFeeder && settings.feederEnabled && settings.autofeed;
  // Without a feeder run, only the first file in sorted order is scanned.
  if (!wholeFeeder) m_batch.resize(1);
  return platform::success();
}

PageOutcome FolderFeeder::nextPage() {
  // The default outcome is End.
  if (m_cancelled || m_next >= m_batch.size()) return {};
  // The index advances before decoding, so a failed file is skipped on the next call.
  const fs::path& file = m_batch[m_next++];
  platform::Result<imaging::RgbImage> image = imaging::decodeImageFile(file);
  if (!image) {
    return {PageOutcome::Kind::Failed, {}, file.string() + ": " + image.error().message};
  }
  return {PageOutcome::Kind::Page, rgbPage(*image, declaredDpi(file)), {}};
}

}  // namespace omr::twain
