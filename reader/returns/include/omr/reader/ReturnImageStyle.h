#pragma once
// What the settings panel says about return images, read once per save: what to draw, where
// the total goes when the layout does not place it, and the output scale.

#include "omr/reader/Settings.h"

namespace omr::reader {

// Scans finer than this get smaller letters and another default place for the total.
inline constexpr int kFineScanDpi = 300;

struct ReturnImageStyle {
  bool drawMarks = false;    // chkFeedbackMaruBatsu: ○, × or △ per question
  bool drawAnswers = false;  // chkFeedbackAnswer: the answer key after the mark
  bool drawTotal = false;    // chkFeedbackScore
  int totalX = 100;          // txtFeedbackScoreX
  int totalY = 125;          // txtFeedbackScoreY
  int totalSize = 70;        // txtFeedbackScoreSize, in points
  double scalePercent = 30;  // txtFeedbackResize
  friend bool operator==(const ReturnImageStyle&, const ReturnImageStyle&) = default;
};

// The settings as they stand. A position or size that is not a whole number takes the value
// the settings panel starts with at `scanDpi` (x 100; y 220 above 300 dpi, else 125; size 55
// above 300 dpi, else 70): these texts go into the converter's command line unquoted. A scale
// that does not start with a number is 30, as the panel resets an empty box to; one beyond
// ±100000 % is cut to that.
ReturnImageStyle returnImageStyle(const Settings& settings, int scanDpi);

}  // namespace omr::reader
