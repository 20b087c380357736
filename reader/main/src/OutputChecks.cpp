/*
 * Tells whether a file an outside tool wrote is complete. Images are checked by decoding them
 * fully. PDFs are checked only by their first five bytes and the last stretch of the file. Each
 * failure becomes an error that names the file and gives the reason in brackets.
 */
#include "OutputChecks.h"

#include <fstream>
#include <string>
#include <string_view>

#include "omr/imaging/Decode.h"

namespace omr::reader {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPdfHeader = "%PDF-";
constexpr std::string_view kPdfEndMarker = "%%EOF";
// Writers put at most a line end after the marker; a little more room costs nothing.
constexpr std::streamoff kPdfTailLength = 1024;

platform::Error notWhole(const fs::path& file, std::string_view why) {
  return {file.string() + ": not a whole file (" + std::string(why) + ")"};
}

// Reads up to `length` bytes at `offset`. A short read shrinks the result, so a file smaller than
// the header compares unequal instead of matching padding NULs.
std::string bytesAt(std::ifstream& in, std::streamoff offset, std::streamoff length) {
  std::string bytes(static_cast<std::size_t>(length), '\0');
  in.seekg(offset);
  in.read(bytes.data(), length);
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

platform::Status checkWholeImage(const fs::path& file) {
  const auto decoded = imaging::decodeImageFile(file);
  if (!decoded) return notWhole(file, decoded.error().message);
  return platform::success();
}

platform::Status checkWholePdf(const fs::path& file) {
  // Opened at the end so that tellg gives the size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return notWhole(file, "cannot be opened");
  const std::streamoff size = in.tellg();
  if (size <= 0) return notWhole(file, "empty");
  if (bytesAt(in, 0, static_cast<std::streamoff>(kPdfHeader.size())) != kPdfHeader)
    return notWhole(file, "no PDF header");
  // Only the last 1024 bytes are searched: a 5000-byte file is read from offset 3976, and a
  // 300-byte file is read whole.
  const std::streamoff tailStart = size > kPdfTailLength ? size - kPdfTailLength : 0;
  const std::string tail = bytesAt(in, tailStart, size - tailStart);
  const std::size_t marker = tail.rfind(kPdfEndMarker);
  // The last marker counts, and only blanks may follow it. "%%EOF\r\n" passes, but a marker
  // followed by more data fails.
  if (marker == std::string::npos ||
      tail.find_first_not_of(" \t\r\n\f", marker + kPdfEndMarker.size()) != std::string::npos)
    return notWhole(file, "no end-of-file marker");
  return platform::success();
}

}  // namespace omr::reader
