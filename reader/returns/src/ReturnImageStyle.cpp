/*
 * Builds the drawing style of return images from the settings panel. Three check boxes choose
 * marks, answers and the total. Text fields give the total's position, point size and scale, each
 * falling back to a default when its text is not a whole number. Scans above kFineScanDpi get a
 * lower default total position and a smaller point size.
 */
#include "omr/reader/ReturnImageStyle.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "omr/reader/ImageTools.h"
#include "omr/reader/SettingNames.h"
#include "omr/reader/TextNumbers.h"

namespace omr::reader {
namespace {

constexpr int kDefaultTotalX = 100;
constexpr int kDefaultTotalY = 125;
constexpr int kDefaultTotalYFine = 220;
constexpr int kDefaultTotalSize = 70;
constexpr int kDefaultTotalSizeFine = 55;
constexpr double kDefaultScalePercent = 30;
// Far beyond any useful scale; keeps the resize and the PDF density derived from it within int.
constexpr double kScaleLimitPercent = 100000;

// Texts such as "abc", "" or "1 0" fall back.
int wholeNumberOr(const Settings& settings, std::string_view name, int fallback) {
  return parseWholeNumber(settings.text(name)).value_or(fallback);
}

// NaN becomes 30 %. Everything else is clamped, so "99999999999" becomes 100000.
double usableScale(double percent) {
  if (std::isnan(percent)) return kDefaultScalePercent;
  return std::clamp(percent, -kScaleLimitPercent, kScaleLimitPercent);
}

}  // namespace

ReturnImageStyle returnImageStyle(const Settings& settings, int scanDpi) {
  // Strictly above: 300 dpi keeps the plain defaults, 301 takes the fine ones.
  const bool fine = scanDpi > kFineScanDpi;
  ReturnImageStyle style;
  style.drawMarks = settings.isChecked(setting::kChkFeedbackMaruBatsu);
  style.drawAnswers = settings.isChecked(setting::kChkFeedbackAnswer);
  style.drawTotal = settings.isChecked(setting::kChkFeedbackScore);
  style.totalX = wholeNumberOr(settings, setting::kTxtFeedbackScoreX, kDefaultTotalX);
  style.totalY = wholeNumberOr(settings, setting::kTxtFeedbackScoreY,
                               fine ? kDefaultTotalYFine : kDefaultTotalY);
  style.totalSize = wholeNumberOr(settings, setting::kTxtFeedbackScoreSize,
                                  fine ? kDefaultTotalSizeFine : kDefaultTotalSize);
  style.scalePercent = usableScale(scalePercentOf(settings.text(setting::kTxtFeedbackResize)));
  return style;
}

}  // namespace omr::reader
