#pragma once
// The names saved pages get: folder, prefix, then the counter (zero-padded, cut to its last
// digits) or, with the counter off and no prefix, the local time; then the format's extension.
// A name that is already taken gets "-2", "-3", ... before the extension, so that no earlier
// scan is ever replaced.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

namespace omr::capture {

enum class PageFormat { Jpeg = 0, Bmp = 1, Png = 2 };

// ".jpg", ".bmp" or ".png".
const char* extensionOf(PageFormat format);

struct PageNaming {
  std::filesystem::path folder;
  std::string prefix;
  bool useCounter = true;
  std::uint32_t counter = 1;
  int digits = 4;
  PageFormat format = PageFormat::Jpeg;
};

// The counter in decimal, left-padded with zeros and cut to its last `digits` characters.
std::string counterText(std::uint32_t counter, int digits);

// "%02d%02d%02d_%02d%02d%02d" of year - 2000, month, day, hour, minute, second.
std::string timeStampText(const std::tm& localTime);

// The name the page is given before any clash is looked at.
std::filesystem::path pageFileName(const PageNaming& naming, const std::tm& localTime);

// `name` with "-<number>" before its extension ("a.jpg", 2 gives "a-2.jpg"); number 1 is the
// name itself.
std::filesystem::path numberedAlternative(const std::filesystem::path& name, int number);

// counter + step in 32-bit unsigned arithmetic; above 4000000000 (a negative sum included) the
// counter starts again at 0.
std::uint32_t advanceCounter(std::uint32_t counter, std::int64_t step);

}  // namespace omr::capture
