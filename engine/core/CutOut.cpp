#include "CutOut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "omr/imaging/Encode.h"

namespace omr::engine {
namespace {

constexpr int kFixedShift = 10;  // fractional bits of the rotation's source positions
constexpr long long kFixedOne = 1 << kFixedShift;
constexpr int kCutOutQuality = 75;
constexpr double kSharpenUnit = 15.0;

// M(v, w) = v * w / 256 for 8-bit v and w.
using MultiplicationTable = std::array<std::array<std::uint8_t, 256>, 256>;

const MultiplicationTable& multiplicationTable() {
  static const MultiplicationTable table = [] {
    MultiplicationTable t{};
    for (int v = 0; v < 256; ++v) {
      for (int w = 0; w < 256; ++w) t[v][w] = static_cast<std::uint8_t>(v * w / 256);
    }
    return t;
  }();
  return table;
}

std::optional<imaging::RgbImage> whiteImage(long long width, long long height) {
  if (width <= 0 || height <= 0 || width > imaging::kMaxImageDimension ||
      height > imaging::kMaxImageDimension) {
    return std::nullopt;
  }
  auto image = imaging::RgbImage::tryCreate(static_cast<int>(width), static_cast<int>(height), 255);
  if (!image) return std::nullopt;
  return std::move(image).value();
}

}  // namespace

Box areaBox(const ImageArea& area, int dx, int dy) {
  const auto& c = area.corners;
  const long long left = std::min(c[0].x, c[3].x);
  const long long right = std::max(c[1].x, c[2].x);
  const long long top = std::min(c[0].y, c[1].y);
  const long long bottom = std::max(c[2].y, c[3].y);
  const auto clampInt = [](long long v) {
    return static_cast<int>(std::clamp<long long>(v, -1'000'000'000, 1'000'000'000));
  };
  return Box{clampInt(left + dx), clampInt(top + dy), clampInt(right - left), clampInt(bottom - top)};
}

std::optional<imaging::RgbImage> copyBox(const imaging::RgbView& image, const Box& box) {
  auto area = whiteImage(box.width, box.height);
  if (!area) return std::nullopt;
  const int firstX = std::max(0, -box.left);
  const int lastX = std::min(box.width, image.width - box.left);  // exclusive
  if (firstX >= lastX) return area;
  for (int j = 0; j < box.height; ++j) {
    const long long y = static_cast<long long>(box.top) + j;
    if (y < 0 || y >= image.height) continue;
    const std::uint8_t* from = image.row(static_cast<int>(y)) +
                               static_cast<std::ptrdiff_t>(box.left + firstX) * imaging::kBytesPerPixel;
    std::copy(from, from + static_cast<std::ptrdiff_t>(lastX - firstX) * imaging::kBytesPerPixel,
              area->pixel(firstX, j));
  }
  return area;
}

imaging::RgbImage rotateArea(const imaging::RgbImage& source, double angle) {
  const MultiplicationTable& m = multiplicationTable();
  const int w = source.width();
  const int h = source.height();
  imaging::RgbImage target(w, h, 255);
  const long long c = static_cast<long long>(std::trunc(std::cos(angle) * kFixedOne));
  const long long s = static_cast<long long>(std::trunc(std::sin(angle) * kFixedOne));
  const long long cx = w / 2;
  const long long cy = h / 2;
  for (int j = 0; j < h; ++j) {
    for (int k = 0; k < w; ++k) {
      const long long sx = (k - cx) * c + cx * kFixedOne - (j - cy) * s;
      const long long sy = (k - cx) * s + (j - cy) * c + cy * kFixedOne;
      const long long x = sx >> kFixedShift;  // arithmetic shift: rounds toward minus infinity
      const long long y = sy >> kFixedShift;
      if (x < 0 || x >= w - 1 || y < 0 || y >= h - 1) continue;
      const int fx = static_cast<int>((sx & (kFixedOne - 1)) / 4);
      const int fy = static_cast<int>((sy & (kFixedOne - 1)) / 4);
      const std::uint8_t* p00 = source.pixel(static_cast<int>(x), static_cast<int>(y));
      const std::uint8_t* p01 = source.pixel(static_cast<int>(x), static_cast<int>(y) + 1);
      std::uint8_t* out = target.pixel(k, j);
      for (int ch = 0; ch < imaging::kBytesPerPixel; ++ch) {
        const auto top = static_cast<std::uint8_t>(m[p00[ch]][255 - fx] + m[p00[ch + 3]][fx]);
        const auto bottom = static_cast<std::uint8_t>(m[p01[ch]][255 - fx] + m[p01[ch + 3]][fx]);
        out[ch] = static_cast<std::uint8_t>(m[top][255 - fy] + m[bottom][fy]);
      }
    }
  }
  return target;
}

std::optional<imaging::RgbImage> scaleArea(const imaging::RgbImage& source, double rate) {
  if (rate == 1.0) return source.clone();
  const long long w = source.width();
  const long long h = source.height();
  if (!(rate > 0) || rate * static_cast<double>(std::max(w, h)) > imaging::kMaxImageDimension + 1.0) {
    return std::nullopt;
  }
  const auto scaledWidth = static_cast<long long>(std::trunc(static_cast<double>(w) * rate));
  const auto scaledHeight = static_cast<long long>(std::trunc(static_cast<double>(h) * rate));
  auto target = whiteImage(scaledWidth, scaledHeight);
  if (!target) return std::nullopt;
  for (long long j = 0; j < scaledHeight; ++j) {
    const auto y = static_cast<int>(h * j / scaledHeight);
    for (long long i = 0; i < scaledWidth; ++i) {
      const auto x = static_cast<int>(w * i / scaledWidth);
      std::copy_n(source.pixel(x, y), imaging::kBytesPerPixel,
                  target->pixel(static_cast<int>(i), static_cast<int>(j)));
    }
  }
  return target;
}

imaging::RgbImage sharpenArea(const imaging::RgbImage& source, int rate) {
  const int w = source.width();
  const int h = source.height();
  imaging::RgbImage target(w, h);
  const double amount = rate / kSharpenUnit;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int ch = 0; ch < imaging::kBytesPerPixel; ++ch) {
        const int value = source.pixel(x, y)[ch];
        int sum = value;
        int count = 1;
        const auto add = [&](int nx, int ny) {
          sum += source.pixel(nx, ny)[ch];
          ++count;
        };
        if (x > 0) add(x - 1, y);
        if (x + 1 < w) add(x + 1, y);
        if (y > 0) add(x, y - 1);
        if (y + 1 < h) add(x, y + 1);
        const int blur = sum / count;
        const double out = value + std::trunc(amount * (value - blur));
        target.pixel(x, y)[ch] = static_cast<std::uint8_t>(std::clamp(out, 0.0, 255.0));
      }
    }
  }
  return target;
}

std::string cutOutFileName(const std::string& baseName, int area) {
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "_%03d.jpg", area);
  return baseName + suffix;
}

void exportImageAreas(const EngineState& state, const imaging::RgbView& image) {
  const auto& areas = state.layout.imageAreas;
  for (std::size_t n = 0; n < areas.size(); ++n) {
    const std::string file = cutOutFileName(state.options.imageAreaBaseName, static_cast<int>(n));
    const ImageArea& area = areas[n];
    const Box box = areaBox(area, state.geometry.dx, state.geometry.dy);
    auto copied = copyBox(image, box);
    std::optional<imaging::RgbImage> scaled;
    if (copied) {
      const Point a = area.corners[0];
      const Point b = area.corners[1];
      const double angle = std::atan2(static_cast<double>(b.y) - a.y, static_cast<double>(b.x) - a.x) +
                           state.geometry.angle;
      scaled = scaleArea(rotateArea(*copied, angle), state.options.imageScaleRate);
    }
    // An empty or absurd area has nothing to write; like an unwritable file it is skipped.
    if (!scaled) {
      std::fprintf(stderr, "skipped %s: the area is empty or too large\n", file.c_str());
    } else if (!imaging::writeJpeg(file, sharpenArea(*scaled, state.options.imageSharpenRate).view(),
                                   kCutOutQuality)) {
      std::fprintf(stderr, "can't open %s\n", file.c_str());
    }
  }
}

}  // namespace omr::engine
