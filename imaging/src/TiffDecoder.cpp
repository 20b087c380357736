// TIFF decoding with libtiff's RGBA interface, which expands every photometric, bit depth and
// compression libtiff knows into 8-bit RGBA. The raster is taken in stored order and turned
// upright here, because libtiff itself only flips and leaves the quarter turns undone.

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <vector>

#include "DecodeLimits.h"
#include "TiffHandle.h"
#include "omr/imaging/Decode.h"
#include "omr/imaging/Tiff.h"

namespace omr::imaging {
namespace {

// CCITT G4 codes a blank row of any width in one bit, so an honest bilevel page can hold this
// many pixels per byte of file; the absolute limits on size still apply.
constexpr std::int64_t kMaxPixelsPerByte = std::int64_t{8} * kMaxImageDimension;
// For RESUNIT_CENTIMETER: 118.11 pixels per centimetre times 2.54, rounded, gives 300 dots per
// inch.
constexpr double kCentimetresPerInch = 2.54;

// Orientations 5 to 8 store the page's columns as rows.
bool isQuarterTurned(int orientation) { return orientation >= ORIENTATION_LEFTTOP && orientation <= ORIENTATION_LEFTBOT; }

int orientationOf(TIFF* tiff) {
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
  // A missing tag defaults to top-left, and values outside 1 to 8 fall back to it too.
  return orientation >= ORIENTATION_TOPLEFT && orientation <= ORIENTATION_LEFTBOT ? orientation : ORIENTATION_TOPLEFT;
}

// Where stored pixel (column c, row r) of a w x h raster lands on the upright page.
struct UprightPlace {
  // Column and row on the upright page.
  int x, y;
};
// For RIGHTTOP with a stored 4 x 2 raster, stored (0, 0) lands at (1, 0) on a page 2 wide and 4
// tall. The first four cases only mirror; the last four also transpose.
UprightPlace uprightPlace(int orientation, int c, int r, int w, int h) {
  switch (orientation) {
    case ORIENTATION_TOPRIGHT: return {w - 1 - c, r};
    case ORIENTATION_BOTRIGHT: return {w - 1 - c, h - 1 - r};
    case ORIENTATION_BOTLEFT: return {c, h - 1 - r};
    case ORIENTATION_LEFTTOP: return {r, c};
    case ORIENTATION_RIGHTTOP: return {h - 1 - r, c};
    case ORIENTATION_RIGHTBOT: return {h - 1 - r, w - 1 - c};
    case ORIENTATION_LEFTBOT: return {r, w - 1 - c};
    default: return {c, r};
  }
}

// Alpha (rare in scans) is composited onto white like the other decoders do.
void putPixel(std::uint32_t abgr, std::uint8_t* rgb) {
  // Fully opaque pixels are copied as they are; others are blended with white and rounded, so
  // black at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127.
  const unsigned alpha = TIFFGetA(abgr);
  const unsigned channels[3] = {TIFFGetR(abgr), TIFFGetG(abgr), TIFFGetB(abgr)};
  if (alpha == 255) {
    for (int i = 0; i < 3; ++i) rgb[i] = static_cast<std::uint8_t>(channels[i]);
    return;
  }
  for (int i = 0; i < 3; ++i) {
    rgb[i] = static_cast<std::uint8_t>((channels[i] * alpha + 255u * (255u - alpha) + 127u) / 255u);
  }
}

// The common scanner page, an upright bilevel strip image, is expanded row by row straight from
// the decoded bits: eight pixels a byte through a table, without the RGBA raster.
bool isUprightBilevel(TIFF* tiff) {
  std::uint16_t bits = 0, samples = 0, photometric = 0, planar = PLANARCONFIG_CONTIG;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  // Photometric has no default here, so a file without it takes the RGBA path.
  if (TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) != 1) return false;
  // Tiled, planar, multi-sample, deeper or turned pages all go through the RGBA path instead.
  return bits == 1 && samples == 1 && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tiff) &&
         (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK) &&
         orientationOf(tiff) == ORIENTATION_TOPLEFT;
}

using ByteExpansion = std::array<std::array<std::uint8_t, 8 * kBytesPerPixel>, 256>;

// Entry b holds the eight pixels of byte b, with the most significant bit leftmost. With set bits
// black, 0x80 gives one black pixel and then seven white ones.
ByteExpansion expansionFor(bool setBitIsBlack) {
  ByteExpansion table{};
  for (int byte = 0; byte < 256; ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool set = (byte & (0x80 >> bit)) != 0;
      const std::uint8_t level = set == setBitIsBlack ? 0 : 255;
      std::fill_n(table[byte].begin() + bit * kBytesPerPixel, kBytesPerPixel, level);
    }
  }
  return table;
}

platform::Status readBilevelRows(const detail::TiffHandle& handle, RgbImage& image) {
  TIFF* tiff = handle.get();
  std::uint16_t photometric = 0;
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
  // Built once on first use; function-local statics are initialised thread-safely.
  static const ByteExpansion kSetIsBlack = expansionFor(true);
  static const ByteExpansion kSetIsWhite = expansionFor(false);
  // In MINISWHITE a set bit is black; in MINISBLACK a set bit is white.
  const ByteExpansion& table = photometric == PHOTOMETRIC_MINISWHITE ? kSetIsBlack : kSetIsWhite;
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
  const int width = image.width();
  // The scanline must cover width bits, or the expansion below would read past it.
  if (bits.size() * 8 < static_cast<std::size_t>(width)) return platform::Error{"TIFF: unexpected row layout"};
  for (int y = 0; y < image.height(); ++y) {
    // Rows are read in increasing order, as libtiff's scanline reading requires for compressed
    // strips.
    if (TIFFReadScanline(tiff, bits.data(), static_cast<std::uint32_t>(y), 0) != 1) {
      return platform::Error{handle.error("the page data is damaged or incomplete")};
    }
    std::uint8_t* out = image.row(y);
    // Width 1700: 212 whole bytes give 1696 pixels, and the leading 4 bits of byte 212 give the
    // rest.
    const int wholeBytes = width / 8;
    for (int i = 0; i < wholeBytes; ++i) {
      std::copy_n(table[bits[i]].begin(), 8 * kBytesPerPixel, out + std::ptrdiff_t{i} * 8 * kBytesPerPixel);
    }
    if (const int rest = width % 8; rest != 0) {
      std::copy_n(table[bits[wholeBytes]].begin(), rest * kBytesPerPixel, out + std::ptrdiff_t{wholeBytes} * 8 * kBytesPerPixel);
    }
  }
  return platform::success();
}

JfifDensity densityOf(TIFF* tiff) {
  float x = 0;
  float y = 0;
  std::uint16_t unit = RESUNIT_INCH;
  // Both resolutions must be present, or no density is reported.
  if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) != 1 || TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) != 1) return {};
  TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
  // RESUNIT_NONE gives only an aspect ratio. !(x > 0) also rejects NaN, and the 1e6 cap keeps the
  // int conversion in range.
  if (unit == RESUNIT_NONE || !(x > 0) || !(y > 0) || x > 1e6F || y > 1e6F) return {};
  const double perInch = unit == RESUNIT_CENTIMETER ? kCentimetresPerInch : 1.0;
  // Adding 0.5 before truncation rounds the positive value to nearest.
  JfifDensity density{true, static_cast<int>(x * perInch + 0.5), static_cast<int>(y * perInch + 0.5)};
  // On quarter-turned pages the stored axes are swapped, so X and Y are swapped to match the
  // upright page.
  if (isQuarterTurned(orientationOf(tiff))) std::swap(density.x, density.y);
  return density;
}

// The current directory's raster, in stored order (libtiff asked for the file's own orientation
// so that it flips nothing).
platform::Result<RgbImage> readUprightBilevelPage(const detail::TiffHandle& handle, std::size_t encodedBytes) {
  std::uint32_t width = 0, height = 0;
  TIFFGetField(handle.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(handle.get(), TIFFTAG_IMAGELENGTH, &height);
  // Checked before allocating, against both the absolute limits and the pixels per byte of file.
  if (auto size = detail::checkDecodedSize(width, height, encodedBytes, kMaxPixelsPerByte); !size) {
    return platform::Error{"TIFF: " + size.error().message};
  }
  auto image = RgbImage::tryCreate(static_cast<int>(width), static_cast<int>(height));
  if (!image) return image.error();
  if (auto read = readBilevelRows(handle, *image); !read) return read.error();
  return std::move(*image);
}

platform::Result<RgbImage> readPage(const detail::TiffHandle& handle, std::size_t encodedBytes) {
  TIFF* tiff = handle.get();
  // Fast path for the common bilevel scan; everything else uses the RGBA raster.
  if (isUprightBilevel(tiff)) return readUprightBilevelPage(handle, encodedBytes);
  char message[1024] = "";
  // TIFFRGBAImageOK fills message with the reason when libtiff cannot render this page.
  if (TIFFRGBAImageOK(tiff, message) != 1) return platform::Error{"TIFF: " + std::string(message)};
  TIFFRGBAImage reader;
  if (TIFFRGBAImageBegin(&reader, tiff, 0, message) != 1) {
    return platform::Error{handle.error(message[0] != '\0' ? message : "cannot read the page")};
  }
  const int w = static_cast<int>(reader.width);
  const int h = static_cast<int>(reader.height);
  const int orientation = orientationOf(tiff);
  // Every return after TIFFRGBAImageBegin calls TIFFRGBAImageEnd to release the reader.
  platform::Status size = detail::checkDecodedSize(reader.width, reader.height, encodedBytes, kMaxPixelsPerByte);
  if (!size) {
    TIFFRGBAImageEnd(&reader);
    return platform::Error{"TIFF: " + size.error().message};
  }
  const bool turned = isQuarterTurned(orientation);
  // A quarter turn swaps width and height: a stored 4 x 2 raster becomes a 2 x 4 page.
  auto image = RgbImage::tryCreate(turned ? h : w, turned ? w : h);
  if (!image) {
    TIFFRGBAImageEnd(&reader);
    return image.error();
  }
  // One packed 32-bit value per stored pixel, indexed r * w + c. A failed allocation throws
  // bad_alloc, which decodeTiffPage catches.
  std::vector<std::uint32_t> raster(std::size_t(w) * std::size_t(h));
  reader.req_orientation = static_cast<std::uint16_t>(orientation);
  const int got = TIFFRGBAImageGet(&reader, raster.data(), reader.width, reader.height);
  TIFFRGBAImageEnd(&reader);
  if (got != 1) return platform::Error{handle.error("the page data is damaged or incomplete")};
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      const UprightPlace place = uprightPlace(orientation, c, r, w, h);
      putPixel(raster[std::size_t(r) * std::size_t(w) + std::size_t(c)], image->pixel(place.x, place.y));
    }
  }
  return std::move(*image);
}

}  // namespace

// Each directory is a page; zero directories is reported as an error, not as a count of zero.
platform::Result<int> countTiffPages(std::span<const std::uint8_t> bytes) {
  const detail::TiffHandle handle(bytes);
  if (!handle.ok()) return platform::Error{handle.error("not a TIFF file")};
  const tdir_t pages = TIFFNumberOfDirectories(handle.get());
  if (pages == 0) return platform::Error{handle.error("no pages")};
  return static_cast<int>(pages);
}

platform::Result<TiffPage> decodeTiffPage(std::span<const std::uint8_t> bytes, int page) {
  const detail::TiffHandle handle(bytes);
  if (!handle.ok()) return platform::Error{handle.error("not a TIFF file")};
  // Pages count from 0; a negative index is refused before the cast to tdir_t.
  if (page < 0 || TIFFSetDirectory(handle.get(), static_cast<tdir_t>(page)) != 1) {
    return platform::Error{handle.error("no such page")};
  }
  // Allocations in readPage, such as the raster and the scanline buffer, may throw bad_alloc; it
  // becomes an Error here.
  try {
    auto image = readPage(handle, bytes.size());
    if (!image) return image.error();
    // Density comes from the same directory the page was read from, and densityOf swaps it for
    // quarter turns.
    return TiffPage{std::move(*image), densityOf(handle.get())};
  } catch (const std::bad_alloc&) {
    return platform::Error{"TIFF: out of memory"};
  }
}

platform::Result<RgbImage> decodeTiff(std::span<const std::uint8_t> bytes) {
  // Only the first page; other pages need decodeTiffPage.
  auto page = decodeTiffPage(bytes, 0);
  if (!page) return page.error();
  return std::move(page->image);
}

JfifDensity readTiffDensity(std::span<const std::uint8_t> bytes) {
  const detail::TiffHandle handle(bytes);
  // Bytes that do not open as TIFF give not found.
  return handle.ok() ? densityOf(handle.get()) : JfifDensity{};
}

}  // namespace omr::imaging
