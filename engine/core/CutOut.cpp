/*
 * Produces a JPEG cut-out for each image area of the layout. exportImageAreas maps each area's
 * bounding box onto the sheet and copies those pixels, using white outside the image. It then
 * rotates the copy by the area's top-edge angle plus the sheet angle, scales and sharpens it, and
 * writes it to a numbered file. Rotation uses fixed-point source positions and a shared 256x256
 * product table for the bilinear weights. Rotation and scaling are fused so that only the kept
 * pixels are computed. forRowsInParallel splits the rows across threads, and whiteImage's limits
 * bound every allocation.
 */
#include "CutOut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "Geometry.h"
#include "omr/imaging/Encode.h"

namespace omr::engine {
namespace {

constexpr int kFixedShift = 10;  // fractional bits of the rotation's source positions
// One source pixel is 1024 units, so a position of 2.5 pixels is 2560.
constexpr long long kFixedOne = 1 << kFixedShift;
constexpr int kCutOutQuality = 75;
// The amount is rate / 15: a rate of 15 adds the full difference from the blur, and a rate of 30
// adds twice it.
constexpr double kSharpenUnit = 15.0;

// M(v, w) = v * w / 256 for 8-bit v and w.
using MultiplicationTable = std::array<std::array<std::uint8_t, 256>, 256>;

const MultiplicationTable& multiplicationTable() {
  // The table is built on the first call. Static-local initialisation is thread-safe, which
  // matters because the first call can come from worker threads.
  static const MultiplicationTable table = [] {
    MultiplicationTable t{};
    for (int v = 0; v < 256; ++v) {
      // For example, 255 * 255 / 256 gives 254, and 128 * 255 / 256 gives 127.
      for (int w = 0; w < 256; ++w) t[v][w] = static_cast<std::uint8_t>(v * w / 256);
    }
    return t;
  }();
  return table;
}

// Larger than a whole A4 page at 600 dpi (35 M pixels): no real image area comes near it, and
// it keeps an absurd layout or scale option from taking gigabytes.
constexpr long long kMaxCutOutPixels = 40'000'000;

std::optional<imaging::RgbImage> whiteImage(long long width, long long height) {
  // Each side is checked before the product is formed, so the multiplication stays in range.
  if (width <= 0 || height <= 0 || width > imaging::kMaxImageDimension ||
      height > imaging::kMaxImageDimension || width * height > kMaxCutOutPixels) {
    return std::nullopt;
  }
  auto image = imaging::RgbImage::tryCreate(static_cast<int>(width), static_cast<int>(height), 255);
  if (!image) return std::nullopt;
  return std::move(image).value();
}

// Runs body(firstRow, endRow) over slices of the rows on the machine's cores. The rows of a
// cut-out are independent, so the result does not depend on the slicing.
template <class Body>
void forRowsInParallel(long long rows, const Body& body) {
  constexpr long long kMinRowsPerThread = 32;
  constexpr unsigned kMaxThreads = 8;
  // The thread count is the smaller of the cores (clamped to 1..8), rows / 32 and rows. With 100
  // rows on 8 cores this gives min(8, 3, 100) = 3, with slices [0,33), [33,66) and [66,100).
  const long long threads = std::min<long long>(
      {static_cast<long long>(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads)),
       rows / kMinRowsPerThread, rows});
  // With fewer than 64 rows, or none, the calling thread does everything.
  if (threads <= 1) {
    body(0LL, rows);
    return;
  }
  std::vector<std::thread> workers;
  for (long long t = 1; t < threads; ++t) {
    // Each worker gets its own copy of body. The lambdas passed here capture by reference, so
    // every slice writes into the same target.
    workers.emplace_back(body, rows * t / threads, rows * (t + 1) / threads);
  }
  body(0LL, rows / threads);
  // All workers are joined before returning, so the references captured by body stay valid
  // throughout.
  for (std::thread& worker : workers) worker.join();
}

}  // namespace

Box areaBox(const ImageArea& area, int dx, int dy) {
  const auto& c = area.corners;
  // Corners 0 and 3 give the left edge, 1 and 2 the right, 0 and 1 the top, and 2 and 3 the
  // bottom. Corners (10,20), (110,22), (112,80), (8,78) give left 8, top 20, width 104 and height
  // 60.
  const long long left = std::min(c[0].x, c[3].x);
  const long long right = std::max(c[1].x, c[2].x);
  const long long top = std::min(c[0].y, c[1].y);
  const long long bottom = std::max(c[2].y, c[3].y);
  const auto clampInt = [](long long v) {
    // Clamping keeps the narrowing to int defined. A negative width or height passes through here
    // and is rejected later by whiteImage.
    return static_cast<int>(std::clamp<long long>(v, -1'000'000'000, 1'000'000'000));
  };
  return Box{clampInt(left + dx), clampInt(top + dy), clampInt(right - left),
             clampInt(bottom - top)};
}

Box mappedAreaBox(const ImageArea& area, const Geometry& geometry) {
  const Box layoutBox = areaBox(area, 0, 0);
  // The shift the geometry gives at the layout box's centre moves the whole box.
  const Point shift =
      shiftAt(geometry, Point{layoutBox.left + layoutBox.width / 2, layoutBox.top + layoutBox.height / 2});
  return areaBox(area, shift.x, shift.y);
}

std::optional<imaging::RgbImage> copyBox(const imaging::RgbView& image, const Box& box) {
  auto area = whiteImage(box.width, box.height);
  if (!area) return std::nullopt;
  // These are the box columns that lie inside the image. In a 100-wide image, a box at left -10
  // with width 50 gives [10, 50), and a box at left 80 gives [0, 20).
  const int firstX = std::max(0, -box.left);
  const int lastX = std::min(box.width, image.width - box.left);  // exclusive
  // A box wholly beside the image stays all white.
  if (firstX >= lastX) return area;
  for (int j = 0; j < box.height; ++j) {
    const long long y = static_cast<long long>(box.top) + j;
    if (y < 0 || y >= image.height) continue;
    const std::uint8_t* from =
        image.row(static_cast<int>(y)) +
        static_cast<std::ptrdiff_t>(box.left + firstX) * imaging::kBytesPerPixel;
    std::copy(from, from + static_cast<std::ptrdiff_t>(lastX - firstX) * imaging::kBytesPerPixel,
              area->pixel(firstX, j));
  }
  return area;
}

namespace {

// The rotation's fixed-point parameters for one source image and angle.
struct Rotation {
  long long c;
  long long s;
  long long cx;
  long long cy;

  // cos and sin are scaled by 1024 and truncated toward zero, so angle 0 gives c = 1024 and s = 0.
  Rotation(const imaging::RgbImage& source, double angle)
      : c(static_cast<long long>(std::trunc(std::cos(angle) * kFixedOne))),
        s(static_cast<long long>(std::trunc(std::sin(angle) * kFixedOne))),
        cx(source.width() / 2),
        cy(source.height() / 2) {}

  // Target pixel (k, j) from the source; left untouched (white) when its source lies outside.
  void pixel(const imaging::RgbImage& source, long long k, long long j, std::uint8_t* out) const {
    // The target position relative to the centre is turned by the angle and moved back. At angle 0
    // this gives sx = k * 1024 and sy = j * 1024, the same pixel.
    pixelAt(source, (k - cx) * c + cx * kFixedOne - (j - cy) * s,
            (k - cx) * s + (j - cy) * c + cy * kFixedOne, out);
  }

  // The same from the fixed-point source position (sx, sy) of the target pixel.
  static void pixelAt(const imaging::RgbImage& source, long long sx, long long sy,
                      std::uint8_t* out) {
    const MultiplicationTable& m = multiplicationTable();
    const long long x = sx >> kFixedShift;  // arithmetic shift: rounds toward minus infinity
    const long long y = sy >> kFixedShift;
    // Interpolation reads the pixel to the right and the one below, so the last column and last
    // row cannot be sources.
    if (x < 0 || x >= source.width() - 1 || y < 0 || y >= source.height() - 1) return;
    // M is symmetric, so M(p, weight) is row `weight`, column p.
    const auto& leftX = m[255 - ((sx & (kFixedOne - 1)) >> 2)];
    const auto& rightX = m[(sx & (kFixedOne - 1)) >> 2];
    const auto& upperY = m[255 - ((sy & (kFixedOne - 1)) >> 2)];
    const auto& lowerY = m[(sy & (kFixedOne - 1)) >> 2];
    const std::uint8_t* p00 = source.pixel(static_cast<int>(x), static_cast<int>(y));
    const std::uint8_t* p01 = p00 + source.stride();
    for (int ch = 0; ch < imaging::kBytesPerPixel; ++ch) {
      // Because the weights sum to 255 and each product is floored, the two terms always fit in a
      // byte.
      const auto top = static_cast<std::uint8_t>(leftX[p00[ch]] + rightX[p00[ch + 3]]);
      const auto bottom = static_cast<std::uint8_t>(leftX[p01[ch]] + rightX[p01[ch + 3]]);
      out[ch] = static_cast<std::uint8_t>(upperY[top] + lowerY[bottom]);
    }
  }
};

struct ScaledSize {
  long long width;
  long long height;
};

// trunc(w * rate) x trunc(h * rate); nothing when that is empty or too large.
std::optional<ScaledSize> scaledSize(const imaging::RgbImage& source, double rate) {
  const double largest = std::max(source.width(), source.height());
  // The !(rate > 0) test also rejects NaN. Bounding the longer side keeps both scaled sides near
  // the dimension limit before they are converted.
  if (!(rate > 0) || rate * largest > imaging::kMaxImageDimension + 1.0) return std::nullopt;
  const ScaledSize size{static_cast<long long>(std::trunc(source.width() * rate)),
                        static_cast<long long>(std::trunc(source.height() * rate))};
  // For example, a 3x200 area at rate 0.25 has width 0, so nothing is produced.
  if (size.width <= 0 || size.height <= 0) return std::nullopt;
  return size;
}

}  // namespace

imaging::RgbImage rotateArea(const imaging::RgbImage& source, double angle) {
  const Rotation rotation(source, angle);
  // The target starts white so that pixels with no valid source stay white.
  imaging::RgbImage target(source.width(), source.height(), 255);
  for (int j = 0; j < source.height(); ++j) {
    for (int k = 0; k < source.width(); ++k) rotation.pixel(source, k, j, target.pixel(k, j));
  }
  return target;
}

std::optional<imaging::RgbImage> rotateAndScaleArea(const imaging::RgbImage& source, double angle,
                                                    double rate) {
  if (rate == 1.0) return rotateArea(source, angle);
  const auto size = scaledSize(source, rate);
  if (!size) return std::nullopt;
  auto target = whiteImage(size->width, size->height);
  if (!target) return std::nullopt;
  // Nearest-neighbour scaling only picks some rotated pixels; only those are computed.
  const Rotation rotation(source, angle);
  const long long w = source.width();
  const long long h = source.height();
  // The source position is linear in the column k and the row j: the column's share is taken
  // once per column, the row's once per row.
  struct ColumnTerm {
    long long x;
    long long y;
  };
  std::vector<ColumnTerm> columns(static_cast<std::size_t>(size->width));
  for (long long i = 0; i < size->width; ++i) {
    // This is the nearest source column for target column i. With w = 100 and a width of 50, i =
    // 10 reads column 20.
    const long long k = w * i / size->width - rotation.cx;
    columns[static_cast<std::size_t>(i)] = {k * rotation.c, k * rotation.s};
  }
  forRowsInParallel(size->height, [&](long long firstRow, long long endRow) {
    for (long long j = firstRow; j < endRow; ++j) {
      const long long row = h * j / size->height - rotation.cy;
      // rowX and rowY are the row's share of Rotation::pixel's formula. Added to a column's terms,
      // they give exactly the source position of that target pixel.
      const long long rowX = rotation.cx * kFixedOne - row * rotation.s;
      const long long rowY = row * rotation.c + rotation.cy * kFixedOne;
      // Each slice writes only its own rows, so the threads never write the same bytes.
      std::uint8_t* out = target->row(static_cast<int>(j));
      for (const ColumnTerm& column : columns) {
        Rotation::pixelAt(source, column.x + rowX, column.y + rowY, out);
        out += imaging::kBytesPerPixel;
      }
    }
  });
  return target;
}

std::optional<imaging::RgbImage> scaleArea(const imaging::RgbImage& source, double rate) {
  if (rate == 1.0) return source.clone();
  const auto size = scaledSize(source, rate);
  if (!size) return std::nullopt;
  auto target = whiteImage(size->width, size->height);
  if (!target) return std::nullopt;
  const long long w = source.width();
  const long long h = source.height();
  for (long long j = 0; j < size->height; ++j) {
    // With h = 300 and a height of 150, row j = 1 reads source row 2.
    const auto y = static_cast<int>(h * j / size->height);
    for (long long i = 0; i < size->width; ++i) {
      const auto x = static_cast<int>(w * i / size->width);
      std::copy_n(source.pixel(x, y), imaging::kBytesPerPixel,
                  target->pixel(static_cast<int>(i), static_cast<int>(j)));
    }
  }
  return target;
}

imaging::RgbImage sharpenArea(const imaging::RgbImage& source, int rate) {
  const int w = source.width();
  const int h = source.height();
  // The target is not filled here; the edge and interior passes below write every byte of every
  // row.
  imaging::RgbImage target(w, h);
  // trunc(rate / 15 * d) for every difference d between a value and its blur.
  std::array<int, 511> change{};
  for (int d = -255; d <= 255; ++d) {
    // Index d + 255 holds the change for difference d, truncated toward zero. With rate 7 and d =
    // 10 the change is trunc(4.67) = 4.
    change[static_cast<std::size_t>(d + 255)] = static_cast<int>(std::trunc(rate / kSharpenUnit * d));
  }
  const auto sharpen = [&](int value, int blur) {
    return static_cast<std::uint8_t>(
        std::clamp(value + change[static_cast<std::size_t>(value - blur + 255)], 0, 255));
  };
  constexpr int bpp = imaging::kBytesPerPixel;
  const auto sharpenRows = [&](long long firstRow, long long endRow) {
    for (int y = static_cast<int>(firstRow); y < endRow; ++y) {
      const std::uint8_t* row = source.row(y);
      const std::uint8_t* above = y > 0 ? source.row(y - 1) : nullptr;
      const std::uint8_t* below = y + 1 < h ? source.row(y + 1) : nullptr;
      std::uint8_t* out = target.row(y);
      // Any pixel, with the neighbours that exist.
      const auto edgePixel = [&](int x) {
        const bool left = x > 0;
        const bool right = x + 1 < w;
        // A corner pixel averages 3 values: itself, one horizontal neighbour and one vertical
        // neighbour.
        const int count = 1 + left + right + (above != nullptr) + (below != nullptr);
        for (int i = x * bpp; i < x * bpp + bpp; ++i) {
          int sum = row[i];
          if (left) sum += row[i - bpp];
          if (right) sum += row[i + bpp];
          if (above) sum += above[i];
          if (below) sum += below[i];
          out[i] = sharpen(row[i], sum / count);
        }
      };
      // The first and last rows, and images narrower than 3, take the per-neighbour path for every
      // pixel.
      if (!above || !below || w < 3) {
        for (int x = 0; x < w; ++x) edgePixel(x);
        continue;
      }
      edgePixel(0);
      // Inside, every pixel has all four neighbours.
      for (int i = bpp; i < (w - 1) * bpp; ++i) {
        const int sum = row[i] + row[i - bpp] + row[i + bpp] + above[i] + below[i];
        out[i] = sharpen(row[i], sum / 5);
      }
      edgePixel(w - 1);
    }
  };
  // Each row reads only the source and writes only its own target row, so the slicing cannot
  // change the result.
  forRowsInParallel(h, sharpenRows);
  return target;
}

std::string cutOutFileName(const std::string& baseName, int area) {
  char suffix[32];
  // The area number is padded to at least three digits: area 7 gives "_007.jpg" and area 1234
  // gives "_1234.jpg".
  std::snprintf(suffix, sizeof suffix, "_%03d.jpg", area);
  return baseName + suffix;
}

void exportImageAreas(const EngineState& state, const imaging::RgbView& image) {
  const auto& areas = state.layout.imageAreas;
  for (std::size_t n = 0; n < areas.size(); ++n) {
    const std::string file = cutOutFileName(state.options.imageAreaBaseName, static_cast<int>(n));
    const ImageArea& area = areas[n];
    const Box box = mappedAreaBox(area, state.geometry);
    auto copied = copyBox(image, box);
    std::optional<imaging::RgbImage> scaled;
    if (copied) {
      const Point a = area.corners[0];
      const Point b = area.corners[1];
      // The angle, in radians, is that of the top edge from corner 0 to corner 1, plus the sheet's
      // angle. Corners (0,0) and (100,0) contribute 0.
      const double angle =
          std::atan2(static_cast<double>(b.y) - a.y, static_cast<double>(b.x) - a.x) +
          sheetAngle(state.geometry);
      // If the copy failed, scaled stays empty and the area is reported below.
      scaled = rotateAndScaleArea(*copied, angle, state.options.imageScaleRate);
    }
    // An empty or absurd area has nothing to write; like an unwritable file it is skipped.
    if (!scaled) {
      std::fprintf(stderr, "skipped %s: the area is empty or too large\n", file.c_str());
    } else if (!imaging::writeJpeg(file,
                                   sharpenArea(*scaled, state.options.imageSharpenRate).view(),
                                   kCutOutQuality)) {
      std::fprintf(stderr, "can't open %s\n", file.c_str());
    }
  }
}

}  // namespace omr::engine
