/*
 * Builds the status bar texts from fixed-size char buffers filled by snprintf. promptText picks
 * the prompt for a mode and click state. positionLine appends the cursor and the first and end
 * points, each in image coordinates, and the tilt. A zero point or a zero tilt reads as unset.
 */
#include "StatusTexts.h"

#include <cstdio>

namespace omr::editor {
namespace {

// format must take exactly one int. Text longer than 159 bytes is cut off by snprintf.
std::string withQuestion(const char* format, int question) {
  char text[160];
  std::snprintf(text, sizeof text, format, question);
  return text;
}

std::string pointOrUnset(const char* label, Point point) {
  // A point of (0,0) counts as unset.
  if (point == Point{}) return std::string("  ") + label + "=未設定";
  char text[80];
  std::snprintf(text, sizeof text, "  %s=(%d,%d)", label, point.x, point.y);
  return text;
}

std::string tiltOrUnset(double tilt) {
  // Only an exact 0.0 reads as unset, as happens for a vertical pair of clicks.
  if (tilt == 0.0) return "  傾斜=未設定";
  char text[80];
  // %f prints six decimals, for example 0.049958.
  std::snprintf(text, sizeof text, "  傾斜=%f rad", tilt);
  return text;
}

std::string registrationPrompt(int state) {
  switch (state) {
    case 1:
      return "1番目（通常右上）の基準点をｸﾘｯｸしてください。";
    case 2:
      return "2番目（通常右下）の基準点をｸﾘｯｸして下さい。";
    default:
      return "3番目（通常左下）の基準点をｸﾘｯｸして下さい。";
  }
}

// Only the first two corners are prompted; the third and fourth follow without a prompt.
std::string imageAreaPrompt(int state) {
  switch (state) {
    case 1:
      return "画像出力範囲の左上をｸﾘｯｸしてください。";
    case 2:
      return "画像出力範囲の右下をｸﾘｯｸしてください。";
    default:
      // The third and fourth corners get an empty prompt, so the status line starts straight at
      // the cursor.
      return {};
  }
}

}  // namespace

std::string promptText(Mode mode, int state, int questionCount) {
  switch (mode) {
    case Mode::MarkEntry:
      // questionCount + 1 names the next question. After one question the prompt says 2問目.
      return withQuestion(state == 1 ? "%d問目の1番目の選択肢をｸﾘｯｸしてください。"
                                     : "%d問目の最後の選択肢をｸﾘｯｸしてください。",
                          questionCount + 1);
    case Mode::RegistrationMarks:
      return registrationPrompt(state);
    case Mode::MultiToggle:
      return "単一選択/複数選択を切替える問題のﾏｰｸをｸﾘｯｸしてください";
    case Mode::ImageArea:
      return imageAreaPrompt(state);
    case Mode::ScorePosition:
      return "答案返却画像上の点数位置をｸﾘｯｸしてください";
    case Mode::Dragging:
      return "ﾏｰｸ移動ﾓｰﾄﾞ";
  }
  return {};
}

std::string positionLine(const std::string& prompt, Point cursor, Point first, Point end,
                         double tilt) {
  char position[64];
  std::snprintf(position, sizeof position, "(%d,%d)", cursor.x, cursor.y);
  return prompt + position + pointOrUnset("始点", first) + pointOrUnset("終点", end) +
         tiltOrUnset(tilt);
}

}  // namespace omr::editor
