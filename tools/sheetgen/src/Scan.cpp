/*
 * Simulates a flatbed scan of a rendered page. place maps every scan pixel back to a point on the
 * page, applying shift, rotation about the image centre, print scale and an optional half turn,
 * and fills anything off the page with the lid value. A 3 x 3 blur and per-pixel brightness noise
 * are then applied on request. scannedPosition is the forward form of the same mapping, used to
 * predict where a printed point lands in the scan, so any change to one mapping must be mirrored
 * in the other. The scan always has the page's dimensions.
 */
#include "omr/sheetgen/Scan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "omr/sheetgen/Random.h"

namespace omr::sheetgen {
namespace {

constexpr double kLid = 255.0;  // what the scanner sees where there is no sheet

struct Placement {
  double cosA, sinA, cx, cy;
};

// The centre is that of the pixel grid: a width of 2481 gives cx = 1240.
Placement placementOf(const ScanOptions& o, int width, int height) {
  const double angle = o.rotateDegrees * std::numbers::pi / 180.0;
  return {std::cos(angle), std::sin(angle), (width - 1) / 2.0, (height - 1) / 2.0};
}

// Bilinear interpolation of the four pixels around (x, y); the lid outside the page.
void sampleInto(const imaging::RgbImage& page, double x, double y, std::uint8_t* out) {
  // For example x = 10.25, y = 4.5 gives fx = 0.25, fy = 0.5 and weights 0.375, 0.125, 0.375,
  // 0.125 for the four neighbours. Neighbours off the page count as lid white, so page edges fade
  // towards white.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  const int xs[4] = {x0, x0 + 1, x0, x0 + 1};
  const int ys[4] = {y0, y0, y0 + 1, y0 + 1};
  double sum[3] = {0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    const bool inside = xs[i] >= 0 && ys[i] >= 0 && xs[i] < page.width() && ys[i] < page.height();
    const std::uint8_t* p = inside ? page.pixel(xs[i], ys[i]) : nullptr;
    for (int c = 0; c < 3; ++c) sum[c] += weights[i] * (p ? p[c] : kLid);
  }
  for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(std::lround(sum[c]));
}

// Without a tilt every scan pixel comes from exactly one page pixel.
imaging::RgbImage placeUntilted(const imaging::RgbImage& page, const ScanOptions& o) {
  // A shift of shiftX = 10 leaves scan columns 0 to 9 at lid white. The half turn is applied after
  // the range check, so it flips within the page, not within the scan.
  imaging::RgbImage scan(page.width(), page.height(), static_cast<std::uint8_t>(kLid));
  for (int y = 0; y < scan.height(); ++y) {
    int sy = y - o.shiftY;
    if (sy < 0 || sy >= page.height()) continue;
    if (o.upsideDown) sy = page.height() - 1 - sy;
    for (int x = 0; x < scan.width(); ++x) {
      int sx = x - o.shiftX;
      if (sx < 0 || sx >= page.width()) continue;
      if (o.upsideDown) sx = page.width() - 1 - sx;
      std::copy_n(page.pixel(sx, sy), 3, scan.pixel(x, y));
    }
  }
  return scan;
}

// Each scan pixel looks up where it came from on the page: the inverse of scannedPosition.
imaging::RgbImage place(const imaging::RgbImage& page, const ScanOptions& o) {
  // This copy path is exact only with no rotation and unit scale; the shift is already a whole
  // number of pixels.
  if (o.rotateDegrees == 0 && o.printScale == 1) return placeUntilted(page, o);
  imaging::RgbImage scan(page.width(), page.height(), static_cast<std::uint8_t>(kLid));
  const Placement p = placementOf(o, page.width(), page.height());
  for (int y = 0; y < scan.height(); ++y) {
    for (int x = 0; x < scan.width(); ++x) {
      // This is the inverse of scannedPosition, taken in reverse order: remove the shift, rotate
      // by minus the angle (using the transposed matrix), then divide by the scale. The half turn,
      // applied first going forward, is undone last.
      const double qx = x - p.cx - o.shiftX, qy = y - p.cy - o.shiftY;
      double sx = (p.cosA * qx + p.sinA * qy) / o.printScale + p.cx;
      double sy = (-p.sinA * qx + p.cosA * qy) / o.printScale + p.cy;
      if (o.upsideDown) {
        sx = page.width() - 1 - sx;
        sy = page.height() - 1 - sy;
      }
      sampleInto(page, sx, sy, scan.pixel(x, y));
    }
  }
  return scan;
}

// Box blur over 3 x 3 pixels, the edge pixels averaged over what exists.
void blur(imaging::RgbImage& image) {
  // Reading from a copy keeps every average on unblurred values. Averaging in place would feed
  // already blurred pixels into their neighbours.
  const imaging::RgbImage source = image.clone();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      int sum[3] = {0, 0, 0};
      int count = 0;
      for (int v = std::max(0, y - 1); v <= std::min(image.height() - 1, y + 1); ++v) {
        for (int u = std::max(0, x - 1); u <= std::min(image.width() - 1, x + 1); ++u) {
          const std::uint8_t* s = source.pixel(u, v);
          for (int c = 0; c < 3; ++c) sum[c] += s[c];
          ++count;
        }
      }
      // The rounded integer mean divides by the actual neighbour count: 4 at a corner, 6 along an
      // edge and 9 inside.
      for (int c = 0; c < 3; ++c)
        image.pixel(x, y)[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
    }
  }
}

// One noise value per pixel, the same on all channels: sensor noise in brightness.
void addNoise(imaging::RgbImage& image, double deviation, std::uint32_t seed) {
  // The Scanner stream keeps the noise independent of the pencil strokes drawn with the same seed.
  Random random(seed, RandomStream::Scanner);
  std::uint8_t* p = image.data();
  // The loop steps three bytes per pixel across the whole buffer, and one delta is added to all
  // three channels, so grey stays grey.
  for (std::size_t i = 0; i < image.sizeBytes(); i += 3) {
    const double delta = deviation * random.gaussianish();
    for (std::size_t c = 0; c < 3; ++c) {
      // Clamping keeps heavy noise on white paper at 255 instead of wrapping round to dark.
      p[i + c] = static_cast<std::uint8_t>(std::clamp(std::lround(p[i + c] + delta), 0L, 255L));
    }
  }
}

}  // namespace

imaging::RgbImage scanPage(const imaging::RgbImage& page, const ScanOptions& options,
                           std::uint32_t seed) {
  // Noise comes after the blur so that it stays unsmoothed, as sensor noise would be.
  imaging::RgbImage scan = place(page, options);
  if (options.blur) blur(scan);
  if (options.noise > 0) addNoise(scan, options.noise, seed);
  return scan;
}

// With no rotation, a scale of 0.97 and width 2481 (cx = 1240), printed x = 2240 gives dx = 970,
// so x lands at 2210 plus shiftX.
PointF scannedPosition(const ScanOptions& options, int width, int height, PointF printed) {
  const Placement p = placementOf(options, width, height);
  if (options.upsideDown) printed = {width - 1 - printed.x, height - 1 - printed.y};
  const double dx = (printed.x - p.cx) * options.printScale;
  const double dy = (printed.y - p.cy) * options.printScale;
  return {p.cx + p.cosA * dx - p.sinA * dy + options.shiftX,
          p.cy + p.sinA * dx + p.cosA * dy + options.shiftY};
}

}  // namespace omr::sheetgen
