/*
 * Builds a saved page's file name from the naming fields, gives the "-2", "-3" names to try when
 * one is taken, and steps the counter with its wrap.
 */
#include "omr/capture/PageNames.h"

#include <cstdio>

namespace omr::capture {
namespace {

constexpr std::uint32_t kCounterWrapAbove = 4000000000u;

}  // namespace

const char* extensionOf(PageFormat format) {
  switch (format) {
    case PageFormat::Bmp:
      return ".bmp";
    case PageFormat::Png:
      return ".png";
    case PageFormat::Jpeg:
      break;
  }
  return ".jpg";
}

std::string counterText(std::uint32_t counter, int digits) {
  std::string text = std::to_string(counter);
  // A digit count below 1 counts as 1.
  const auto width = static_cast<std::size_t>(digits < 1 ? 1 : digits);
  if (text.size() < width) return std::string(width - text.size(), '0') + text;
  // Counter 7 with 4 digits gives "0007"; counter 123456 gives "3456".
  return text.substr(text.size() - width);
}

std::string timeStampText(const std::tm& localTime) {
  char text[64];
  // tm_year counts years from 1900, so adding 1900 and taking away 2000 leaves the two-digit year.
  std::snprintf(text, sizeof text, "%02d%02d%02d_%02d%02d%02d", localTime.tm_year + 1900 - 2000,
                localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min,
                localTime.tm_sec);
  return text;
}

std::filesystem::path pageFileName(const PageNaming& naming, const std::tm& localTime) {
  std::string stem = naming.prefix;
  // With the counter off and a prefix set, the name is the prefix alone.
  if (naming.useCounter) {
    stem += counterText(naming.counter, naming.digits);
  } else if (naming.prefix.empty()) {
    stem += timeStampText(localTime);
  }
  return naming.folder / (stem + extensionOf(naming.format));
}

std::filesystem::path numberedAlternative(const std::filesystem::path& name, int number) {
  if (number <= 1) return name;
  std::filesystem::path numbered = name;
  // The stem and extension split at the last dot: "a.b.jpg" with 3 gives "a.b-3.jpg".
  numbered.replace_filename(name.stem().string() + "-" + std::to_string(number) +
                            name.extension().string());
  return numbered;
}

std::uint32_t advanceCounter(std::uint32_t counter, std::int64_t step) {
  // The step is reduced modulo 2^32 before it is added. Counter 0 with step -1 gives 4294967295,
  // which is above the limit, so the result is 0; 3999999999 plus 2 also gives 0.
  const auto next = static_cast<std::uint32_t>(counter + static_cast<std::uint32_t>(step));
  return next > kCounterWrapAbove ? 0 : next;
}

}  // namespace omr::capture
