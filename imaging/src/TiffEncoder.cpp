/*
 * Writes RGB pages to TIFF through libtiff, either as 8-bit RGB with LZW or as 1-bit CCITT Group
 * 4, and losslessTiffCoding picks Group 4 only when every pixel is pure black or white.
 * writeTiffPages writes a ".part" sibling file: setPageTags tags each page, packRow fills each
 * row, and the file is renamed over the target only if every page was written. writeCcittTiff
 * stores already-encoded CCITT data unchanged as one raw strip. setTiffDensity rewrites the
 * resolution tags of an existing file. Each entry point silences libtiff's process-wide handlers
 * before it opens a file.
 */
#include <tiffio.h>

#include <vector>

#include "TiffHandle.h"
#include "omr/imaging/TiffEncode.h"

namespace omr::imaging {
namespace {

// In bilevel packing a red sample below this counts as black: 127 sets a bit, 128 leaves it clear.
constexpr std::uint8_t kDarkBelow = 128;
// Strip height for RGB pages only; bilevel pages put the whole height in one strip.
constexpr int kRowsPerStrip = 64;

struct Resolution {
  int x, y;
};

// Values are stored as floats in inch units; setPageTags calls this only when both axes are
// positive, while the CCITT and density writers call it unconditionally.
void setResolution(TIFF* tiff, Resolution dpi) {
  TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(dpi.x));
  TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(dpi.y));
  TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
}

// Must run before TIFFScanlineSize, which derives the row size from these tags. A single page gets
// no SUBFILETYPE or PAGENUMBER tag.
void setPageTags(TIFF* tiff, const RgbView& page, TiffCoding coding, Resolution dpi, int index, int count) {
  const bool bilevel = coding == TiffCoding::BilevelG4;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bilevel ? 1 : 8);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, bilevel ? 1 : 3);
  // With MINISWHITE a set bit shows black, which matches packRow setting bits for dark pixels.
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, bilevel ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, bilevel ? COMPRESSION_CCITTFAX4 : COMPRESSION_LZW);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, bilevel ? page.height : kRowsPerStrip);
  if (dpi.x > 0 && dpi.y > 0) setResolution(tiff, dpi);
  if (count > 1) {
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff, TIFFTAG_PAGENUMBER, index, count);
  }
}

// row must already be TIFFScanlineSize bytes: width*3 for RGB, (width+7)/8 for bilevel. Bilevel
// packing tests only the red sample, most significant bit first: x = 9 goes to byte 1 with mask
// 0x40.
void packRow(const RgbView& page, int y, TiffCoding coding, std::vector<std::uint8_t>& row) {
  const std::uint8_t* rgb = page.row(y);
  if (coding == TiffCoding::RgbLzw) {
    std::copy(rgb, rgb + std::ptrdiff_t{page.width} * kBytesPerPixel, row.begin());
    return;
  }
  // The buffer is reused for every row and the loop only ORs bits in, so it must start all zero.
  std::fill(row.begin(), row.end(), 0);
  for (int x = 0; x < page.width; ++x) {
    if (rgb[x * kBytesPerPixel] < kDarkBelow) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
}

}  // namespace

// Uses one density for both axes.
platform::Status writeTiffPages(const std::filesystem::path& path, std::span<const RgbView> pages, TiffCoding coding,
                                int dotsPerInch) {
  return writeTiffPages(path, pages, coding, dotsPerInch, dotsPerInch);
}

// Stops at the first pixel that is not grey or not 0/255: (0,0,0) and (255,255,255) pass, (0,0,1)
// returns RgbLzw. A page with no rows yields BilevelG4.
TiffCoding losslessTiffCoding(const RgbView& page) {
  for (int y = 0; y < page.height; ++y) {
    const std::uint8_t* p = page.row(y);
    for (int i = 0; i < page.width * kBytesPerPixel; i += kBytesPerPixel) {
      if ((p[i] != 0 && p[i] != 255) || p[i + 1] != p[i] || p[i + 2] != p[i]) return TiffCoding::RgbLzw;
    }
  }
  return TiffCoding::BilevelG4;
}

platform::Status writeCcittTiff(const std::filesystem::path& path, const CcittData& ccitt, int dotsPerInchX,
                                int dotsPerInchY) {
  using Coding = CcittData::Coding;
  // Byte alignment is expressed only through the Group 3 fill-bits option below, so Group 4 data
  // marked byte-aligned is refused.
  if (ccitt.coding == Coding::Group4 && ccitt.byteAligned) return platform::Error{"byte-aligned G4 data"};
  if (ccitt.width <= 0 || ccitt.height <= 0 || ccitt.data.empty()) return platform::Error{"no CCITT page"};
  detail::silenceProcessWideTiffHandlers();
  // Writes straight to the target path, with no temporary file.
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (tiff == nullptr) return platform::Error{"can't open " + path.string()};
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, ccitt.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, ccitt.height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, ccitt.height);
  TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
  // Decoded runs give set bits for black; BlackIs1 false is the PDF filter turning them round.
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, ccitt.blackIs1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, ccitt.coding == Coding::Group4 ? COMPRESSION_CCITTFAX4 : COMPRESSION_CCITTFAX3);
  if (ccitt.coding != Coding::Group4) {
    std::uint32_t options = ccitt.coding == Coding::Group3TwoD ? GROUP3OPT_2DENCODING : 0;
    if (ccitt.byteAligned) options |= GROUP3OPT_FILLBITS;
    TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, options);
  }
  setResolution(tiff, {dotsPerInchX, dotsPerInchY});
  const auto size = static_cast<tmsize_t>(ccitt.data.size());
  // Success needs every byte written as strip 0 and the directory written; the const_cast exists
  // because libtiff takes a non-const buffer.
  const bool ok = TIFFWriteRawStrip(tiff, 0, const_cast<std::uint8_t*>(ccitt.data.data()), size) == size &&
                  TIFFWriteDirectory(tiff) == 1;
  TIFFClose(tiff);
  if (!ok) return platform::Error{"cannot write " + path.string()};
  return platform::success();
}

// TIFFOpen leaves the first directory current, so only that directory's resolution is rewritten.
platform::Status setTiffDensity(const std::filesystem::path& path, int dotsPerInchX, int dotsPerInchY) {
  detail::silenceProcessWideTiffHandlers();
  TIFF* tiff = TIFFOpen(path.c_str(), "r+");
  if (tiff == nullptr) return platform::Error{"can't open " + path.string()};
  setResolution(tiff, {dotsPerInchX, dotsPerInchY});
  const bool ok = TIFFRewriteDirectory(tiff) == 1;
  TIFFClose(tiff);
  if (!ok) return platform::Error{"cannot write the resolution of " + path.string()};
  return platform::success();
}

platform::Status writeTiffPages(const std::filesystem::path& path, std::span<const RgbView> pages, TiffCoding coding,
                                int dotsPerInchX, int dotsPerInchY) {
  detail::silenceProcessWideTiffHandlers();
  const std::filesystem::path temporary = path.string() + ".part";
  TIFF* tiff = TIFFOpen(temporary.c_str(), "w");
  // The message names the target path even though the temporary file is what failed to open.
  if (tiff == nullptr) return platform::Error{"can't open " + path.string()};
  bool ok = true;
  // The loop stops at the first failed row or directory, and later pages are not written.
  for (std::size_t i = 0; i < pages.size() && ok; ++i) {
    const RgbView& page = pages[i];
    setPageTags(tiff, page, coding, {dotsPerInchX, dotsPerInchY}, static_cast<int>(i), static_cast<int>(pages.size()));
    // Sized per page after its tags are set, since pages may differ in width.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
    for (int y = 0; y < page.height && ok; ++y) {
      packRow(page, y, coding, row);
      // Sample index 0 because planar configuration is contiguous.
      ok = TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
    }
    ok = ok && TIFFWriteDirectory(tiff) == 1;
  }
  TIFFClose(tiff);
  std::error_code error;
  // Uses the error_code overload, so a failed rename does not throw.
  if (ok) std::filesystem::rename(temporary, path, error);
  if (!ok || error) {
    // Removal reuses the same error_code and its result is ignored; a failed write and a failed
    // rename give the same message.
    std::filesystem::remove(temporary, error);
    return platform::Error{"cannot write " + path.string()};
  }
  return platform::success();
}

}  // namespace omr::imaging
