/*
 * Finds a scan's resolution whatever its format. Files named like JPEGs are tried for JFIF first.
 * An 8-byte signature sniff then chooses the PNG head parse or a whole-file TIFF parse; unreadable
 * files and other formats give not found.
 */
#include "omr/imaging/ScanDensity.h"

#include "DecodeLimits.h"
#include "FileIo.h"
#include "omr/imaging/Decode.h"
#include "omr/imaging/PngDensity.h"
#include "omr/imaging/Tiff.h"

namespace omr::imaging {
namespace {

constexpr std::size_t kSignatureBytes = 8;

}  // namespace

JfifDensity readScanDensity(const std::filesystem::path& path) {
  if (const JfifDensity jfif = readJfifDensity(path); jfif.found) return jfif;
  const auto head = detail::readFileHead(path, kSignatureBytes);
  if (!head) return {};
  switch (detectImageFormat(*head)) {
    case ImageFormat::Png:
      return readPngDensity(path);
    case ImageFormat::Tiff: {
      // The directory holding the resolution may lie anywhere in the file.
      const auto bytes = detail::readWholeFile(path, detail::kMaxImageFileBytes);
      return bytes ? readTiffDensity(*bytes) : JfifDensity{};
    }
    default:
      return {};
  }
}

}  // namespace omr::imaging
