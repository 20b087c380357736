/*
 * Turns the frame a SANE device is sending into a Page. readSanePage first checks the frame's
 * parameters. readAll then pulls the whole byte stream in chunks until SANE reports end of file.
 * Finally each complete line is copied into the page, and copyRow reduces 16-bit samples to their
 * high byte. A bad status, an unsupported format or a frame with no whole line becomes a failed
 * PageOutcome carrying a message.
 */
#include "SaneReader.h"

#include <cstring>
#include <vector>

#include "SaneOptions.h"

namespace omr::twain {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

PageOutcome failed(const std::string& why) { return {PageOutcome::Kind::Failed, {}, why}; }

// Bytes accumulate across sane_read calls. Any status other than GOOD or EOF drops what was read
// and returns the status text as the error. An immediate EOF returns an empty vector, which
// readSanePage reports as no image data.
platform::Result<std::vector<std::uint8_t>> readAll(SANE_Handle handle) {
  std::vector<std::uint8_t> data;
  std::vector<SANE_Byte> chunk(kReadChunk);
  for (;;) {
    SANE_Int length = 0;
    const SANE_Status status =
        sane_read(handle, chunk.data(), static_cast<SANE_Int>(chunk.size()), &length);
    if (status == SANE_STATUS_EOF) return data;
    if (status != SANE_STATUS_GOOD) return platform::Error{saneStatusText(status)};
    // Only the first `length` bytes of the chunk are valid for this call, and a GOOD read of zero
    // bytes just loops again.
    data.insert(data.end(), chunk.begin(), chunk.begin() + length);
  }
}

PixelKind kindOf(const SANE_Parameters& parameters) {
  if (parameters.format == SANE_FRAME_RGB) return PixelKind::Rgb;
  // Depth 1 reaches here only for grey frames, since readSanePage rejects 1-bit RGB; grey at 8 or
  // 16 bits maps to Gray.
  return parameters.depth == 1 ? PixelKind::BlackWhite : PixelKind::Gray;
}

// One row of the frame into the page's row: 16-bit samples (native byte order) keep their high
// byte, everything else is copied.
void copyRow(const std::uint8_t* from, std::uint8_t* to, std::size_t samples, int depth,
             std::size_t rowBytes) {
  if (depth != 16) {
    std::memcpy(to, from, rowBytes);
    return;
  }
  // The sample count covers every channel, e.g. an RGB page 100 pixels wide has 300 samples, read
  // from 600 bytes and written to 300.
  for (std::size_t i = 0; i < samples; ++i) {
    std::uint16_t sample = 0;
    std::memcpy(&sample, from + 2 * i, sizeof sample);
    // Shifting by 8 keeps the high byte, e.g. sample 0xABCD becomes 0xAB.
    to[i] = static_cast<std::uint8_t>(sample >> 8);
  }
}

}  // namespace

PageOutcome readSanePage(SANE_Handle handle, double dotsPerInch) {
  SANE_Parameters parameters{};
  if (const SANE_Status status = sane_get_parameters(handle, &parameters); status != SANE_STATUS_GOOD) {
    return failed(saneStatusText(status));
  }
  if (parameters.format != SANE_FRAME_GRAY && parameters.format != SANE_FRAME_RGB) {
    return failed("three-pass colour scans are not supported");
  }
  if ((parameters.depth != 1 && parameters.depth != 8 && parameters.depth != 16) ||
      (parameters.depth == 1 && parameters.format != SANE_FRAME_GRAY) ||
      parameters.pixels_per_line <= 0 || parameters.bytes_per_line <= 0) {
    return failed("unsupported scan format");
  }
  platform::Result<std::vector<std::uint8_t>> data = readAll(handle);
  if (!data) return failed(data.error().message);

  Page page;
  page.kind = kindOf(parameters);
  page.width = parameters.pixels_per_line;
  page.dotsPerInch = dotsPerInch;
  const auto lineBytes = static_cast<std::size_t>(parameters.bytes_per_line);
  // Bytes that do not fill a whole line are dropped, e.g. bytes_per_line 1000 and 25500 bytes read
  // give 25 lines.
  const std::size_t linesRead = data->size() / lineBytes;
  // A non-positive line count means the height is not known in advance, so the data decides;
  // otherwise lines beyond the announced count are ignored.
  page.height = static_cast<int>(parameters.lines > 0
                                     ? std::min<std::size_t>(linesRead, parameters.lines)
                                     : linesRead);
  if (page.height == 0) return failed("the scanner delivered no image data");
  const std::size_t samples = page.kind == PixelKind::Rgb ? 3 * static_cast<std::size_t>(page.width)
                                                          : static_cast<std::size_t>(page.width);
  // rowBytes() is used after kind and width are set, so those assignments must stay before the
  // resize.
  page.pixels.resize(page.rowBytes() * static_cast<std::size_t>(page.height));
  for (int y = 0; y < page.height; ++y) {
    // Rows are read at the frame's bytes_per_line stride and written at the page's rowBytes
    // stride, so padding at the end of a frame line is not copied.
    copyRow(data->data() + lineBytes * static_cast<std::size_t>(y),
            page.pixels.data() + page.rowBytes() * static_cast<std::size_t>(y), samples,
            parameters.depth, page.rowBytes());
  }
  return {PageOutcome::Kind::Page, std::move(page), {}};
}

}  // namespace omr::twain
