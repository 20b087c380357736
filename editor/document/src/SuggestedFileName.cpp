/*
 * Builds a default layout file name. It holds the year's last two digits, month, day, a number
 * padded to four digits and, when given, the image file name, and ends in ".ini".
 */
#include <cstdio>

#include "omr/editor/LayoutDocument.h"

namespace omr::editor {

std::string suggestedFileName(const LocalDate& date, int randomValue,
                              const std::string& imageFileName) {
  char stem[128];
  std::snprintf(stem, sizeof stem, "マーク情報ファイル-%02d%02d%02d-%04d", date.year % 100,
                date.month, date.day, randomValue);
  std::string name = stem;
  if (!imageFileName.empty()) name += "-" + imageFileName;
  return name + ".ini";
}

}  // namespace omr::editor
