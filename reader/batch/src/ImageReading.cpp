/*
 * Turns stored settings into engine tuning and drives one engine through the reading of one image
 * in two phases. engineTuningFrom parses five named settings as finite numbers, scales and rounds
 * each into its EngineTuning field, and fails on the first one that is not a number.
 * readImageStart gives the engine the layout and the first options, then the image, and records
 * the resolutions and the image area count. readImageFinish sets the remaining options and runs
 * the engine. On status 0 it also collects the result, mark data, skew, offsets and per-question
 * dot lists. Callers run start, then finish, on the same engine and the same reading.
 */
#include "omr/reader/ImageReading.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "omr/platform/Profile.h"
#include "omr/reader/InputList.h"
#include "omr/reader/Settings.h"

namespace omr::reader {
namespace {

// Empty text gives no parts; otherwise each comma ends a part, so "a,,b" gives three parts with an
// empty middle and "a," gives "a" and "". For the last part, comma is npos, so comma - start wraps
// and substr takes the rest of the text.
std::vector<std::string> splitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// The trimmed text must parse as a whole into a finite double: "12x" fails because parsing stops
// before x, and "inf" fails the isfinite test. The message shows the untrimmed setting.
platform::Result<double> numberOf(const Settings& settings, const char* name) {
  const std::string text = trimmed(settings.text(name));
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return platform::Error{"設定値「" + std::string(name) + "」が数値ではありません：" + settings.text(name)};
  }
  return value;
}

// Nearest integer, halves to the even neighbour (the default rounding mode).
int roundedToInt(double value) {
  constexpr double kLimit = 2147483647.0;
  // Clamping before the cast keeps out-of-range values defined: 1e10 becomes 2147483647, and 2.5
  // becomes 2 while 3.5 becomes 4.
  return static_cast<int>(std::clamp(std::nearbyint(value), -kLimit, kLimit));
}

}  // namespace

platform::Result<EngineTuning> engineTuningFrom(const Settings& settings) {
  struct Field {
    const char* name;
    double scale;
    int EngineTuning::*target;
  };
  // Only txtMultiMarked is scaled, so a setting of 1.25 becomes multiMarked1000 = 1250; every
  // other setting is rounded as it stands.
  static constexpr Field kFields[] = {
      {"txtNoMarkedPer", 1, &EngineTuning::noMarkedPercent},
      {"txtMultiMarked", 1000, &EngineTuning::multiMarked1000},
      {"ComboImageSize", 1, &EngineTuning::imageSizePercent},
      {"ComboSharpenRate", 1, &EngineTuning::sharpenRate},
      {"ZeroColor", 1, &EngineTuning::zeroColor},
  };
  EngineTuning tuning;
  for (const Field& field : kFields) {
    const auto value = numberOf(settings, field.name);
    if (!value) return value.error();
    // The member pointer lets this one loop fill each field in table order, so an error always
    // names the first bad setting.
    tuning.*field.target = roundedToInt(*value * field.scale);
  }
  return tuning;
}

// A negative skew never counts as distorted. With ovalHalfHeight 33, a skew of 34 is distorted and
// a skew of 33 is not.
bool isDistortedPrint(int skew, int ovalHalfHeight) { return skew >= 0 && skew > ovalHalfHeight; }

int ovalHalfHeightOf(const std::string& layoutFile) {
  constexpr int kEngineDefaultOvalHeight = 66;
  // The height is halved with integer division: a missing key gives 66 / 2 = 33, and 67 also gives
  // 33.
  return platform::readProfileInt(layoutFile, "MARK", "OVALMARK_HEIGHT", kEngineDefaultOvalHeight) / 2;
}

void readImageStart(ReadingEngine& engine, const std::string& layoutFile, const std::string& image,
                    const EngineTuning& tuning, EngineReading& reading,
                    const std::function<void()>& beforeImageDpi) {
  // The calls run in this fixed order: the layout and its options first, then beforeImageDpi.
  // After that, the image's DPI is asked with the image name before the image is set, and the area
  // count is read only once the image is set.
  engine.putIniFilename(layoutFile);
  engine.option("set_nomarkmin_1000", 0);
  engine.option("set_nomarkmin_dots", tuning.noMarkedPercent);
  reading.editorDpi = engine.option("get_editor_dpi_x", -1).retValue;
  engine.option("set_multi_marked_multiply_1000", tuning.multiMarked1000);
  if (beforeImageDpi) beforeImageDpi();
  reading.imageDpi = engine.option("get_dpi_x", -1, image).retValue;
  engine.putImageFilename(image);
  reading.areaCount = engine.option("get_imagearea_count", -1).retValue;
}

void readImageFinish(ReadingEngine& engine, const EngineTuning& tuning,
                     const std::string& cutOutPrefix, const std::string& debugImage,
                     EngineReading& reading) {
  // A cut-out file is requested only when the image has areas and a prefix was given.
  if (reading.areaCount > 0 && !cutOutPrefix.empty()) {
    engine.option("set_imagearea_jpeg_file", -1, cutOutPrefix);
  }
  engine.option("set_imagescale_rate_percent", tuning.imageSizePercent);
  engine.option("set_imagesharpen_rate", tuning.sharpenRate);
  engine.option("set_zero_mark_color_min", tuning.zeroColor);
  // With a debug image, an extra run is made under that name. The name is then cleared before the
  // run whose status is kept.
  if (!debugImage.empty()) {
    engine.option("set_debug_filename", -1, debugImage);
    engine.run();
  }
  engine.option("set_debug_filename", -1, "");
  reading.status = engine.run();
  // A nonzero status leaves every result field of the reading as it was.
  if (reading.status != 0) return;

  std::tie(reading.result, reading.reliability) = engine.result();
  reading.markKinds = engine.option("get_markkinds", -1).retText;
  reading.markedCounts = engine.option("get_marked_counts", -1).retText;
  reading.rotated = engine.option("chk_rotate", -1).retValue;
  reading.skew = engine.option("get_skew_size", -1).retValue;
  reading.offsetX = engine.option("get_diffzero_x", -1).retValue;
  reading.offsetY = engine.option("get_diffzero_y", -1).retValue;
  reading.multiQuestions = splitAtCommas(engine.option("get_multi_questions", -1).retText);
  // dotLists is rebuilt to hold one entry per entry of multiQuestions, asked by index k counted
  // from 0.
  reading.dotLists.clear();
  for (std::size_t k = 0; k < reading.multiQuestions.size(); ++k) {
    reading.dotLists.push_back(
        engine.option("get_multi_dots_per_question", static_cast<std::int32_t>(k)).retText);
  }
}

}  // namespace omr::reader
