#include <tiffio.h>

#include <vector>

#include "omr/imaging/TiffEncode.h"

namespace omr::imaging {
namespace {

constexpr std::uint8_t kDarkBelow = 128;
constexpr int kRowsPerStrip = 64;

void setPageTags(TIFF* tiff, const RgbView& page, TiffCoding coding, int dotsPerInch, int index, int count) {
  const bool bilevel = coding == TiffCoding::BilevelG4;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bilevel ? 1 : 8);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, bilevel ? 1 : 3);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, bilevel ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, bilevel ? COMPRESSION_CCITTFAX4 : COMPRESSION_LZW);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, bilevel ? page.height : kRowsPerStrip);
  if (dotsPerInch > 0) {
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(dotsPerInch));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(dotsPerInch));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  }
  if (count > 1) {
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff, TIFFTAG_PAGENUMBER, index, count);
  }
}

void packRow(const RgbView& page, int y, TiffCoding coding, std::vector<std::uint8_t>& row) {
  const std::uint8_t* rgb = page.row(y);
  if (coding == TiffCoding::RgbLzw) {
    std::copy(rgb, rgb + std::ptrdiff_t{page.width} * kBytesPerPixel, row.begin());
    return;
  }
  std::fill(row.begin(), row.end(), 0);
  for (int x = 0; x < page.width; ++x) {
    if (rgb[x * kBytesPerPixel] < kDarkBelow) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
}

}  // namespace

platform::Status writeTiffPages(const std::filesystem::path& path, std::span<const RgbView> pages, TiffCoding coding,
                                int dotsPerInch) {
  const std::filesystem::path temporary = path.string() + ".part";
  TIFF* tiff = TIFFOpen(temporary.c_str(), "w");
  if (tiff == nullptr) return platform::Error{"can't open " + path.string()};
  bool ok = true;
  for (std::size_t i = 0; i < pages.size() && ok; ++i) {
    const RgbView& page = pages[i];
    setPageTags(tiff, page, coding, dotsPerInch, static_cast<int>(i), static_cast<int>(pages.size()));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
    for (int y = 0; y < page.height && ok; ++y) {
      packRow(page, y, coding, row);
      ok = TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
    }
    ok = ok && TIFFWriteDirectory(tiff) == 1;
  }
  TIFFClose(tiff);
  std::error_code error;
  if (ok) std::filesystem::rename(temporary, path, error);
  if (!ok || error) {
    std::filesystem::remove(temporary, error);
    return platform::Error{"cannot write " + path.string()};
  }
  return platform::success();
}

}  // namespace omr::imaging
