/*
 * Tests the page naming and geometry helpers on plain values: counter text and wrapping,
 * time-stamp names, numbered alternatives for clashes, resolution conversion and output sizes.
 */
#include <gtest/gtest.h>

#include "omr/capture/PageGeometry.h"
#include "omr/capture/PageNames.h"

namespace omr::capture {
namespace {

// A fixed local time with every shown field set, so the time-stamp name is fully determined.
std::tm march15At093012() {
  std::tm time{};
  time.tm_year = 2024 - 1900;
  time.tm_mon = 2;
  time.tm_mday = 15;
  time.tm_hour = 9;
  time.tm_min = 30;
  time.tm_sec = 12;
  return time;
}

TEST(PageNames, CounterIsPaddedAndCutToItsLastDigits) {
  PageNaming naming{"/scans", "scan", true, 98, 2, PageFormat::Jpeg};
  std::vector<std::string> names;
  for (int page = 0; page < 3; ++page) {
    names.push_back(pageFileName(naming, {}).string());
    naming.counter = advanceCounter(naming.counter, 1);
  }
  // With two digits, only the counter's last two are kept, so 100 shows as 00; counterText pads
  // with zeros even to 32 digits.
  EXPECT_EQ(names, (std::vector<std::string>{"/scans/scan98.jpg", "/scans/scan99.jpg",
                                             "/scans/scan00.jpg"}));
  EXPECT_EQ(counterText(7, 4), "0007");
  EXPECT_EQ(counterText(12345, 32), std::string(27, '0') + "12345");
}

TEST(PageNames, WithoutCounterTheTimeStampNamesOnlyPagesWithoutPrefix) {
  PageNaming naming{"/scans", "", false, 1, 4, PageFormat::Png};
  // The time stamp names a page only when there is no prefix and no counter: two-digit year, month
  // and day, an underscore, then hour, minute and second.
  EXPECT_EQ(pageFileName(naming, march15At093012()), "/scans/240315_093012.png");
  naming.prefix = "a";
  naming.format = PageFormat::Jpeg;
  EXPECT_EQ(pageFileName(naming, march15At093012()), "/scans/a.jpg");
  naming.format = PageFormat::Bmp;
  EXPECT_EQ(pageFileName(naming, march15At093012()), "/scans/a.bmp");
}

TEST(PageNames, NumberedAlternativesGoBeforeTheExtension) {
  EXPECT_EQ(numberedAlternative("/s/a.jpg", 1), "/s/a.jpg");
  EXPECT_EQ(numberedAlternative("/s/a.jpg", 2), "/s/a-2.jpg");
  EXPECT_EQ(numberedAlternative("/s/240315_093012.png", 13), "/s/240315_093012-13.png");
}

TEST(PageNames, CounterWrapsAboveFourThousandMillion) {
  EXPECT_EQ(advanceCounter(3999999999u, 1), 4000000000u);
  EXPECT_EQ(advanceCounter(4000000000u, 1), 0u);
  EXPECT_EQ(advanceCounter(5, 10), 15u);
  EXPECT_EQ(advanceCounter(5, -3), 2u);
  // −1 wraps to the largest unsigned value, which is above the wrap point, so the result is 0.
  EXPECT_EQ(advanceCounter(0, -1), 0u);  // 4294967295 as unsigned: above the wrap
}

TEST(PageGeometry, ResolutionRoundsToTheNearestDotPerInch) {
  EXPECT_EQ(dotsPerInchFromPixelsPerMetre(11811), 300);
  EXPECT_EQ(dotsPerInchFromPixelsPerMetre(3937), 100);
  EXPECT_EQ(dotsPerInchFromPixelsPerMetre(23622), 600);
  EXPECT_EQ(dotsPerInchFromPixelsPerMetre(0), 0);
  EXPECT_EQ(resolutionText(300, 300), "300dpi");
  // The vertical resolution is the one shown, and a zero on either axis gives no text.
  EXPECT_EQ(resolutionText(200, 150), "150dpi");
  EXPECT_EQ(resolutionText(0, 300), "");
}

TEST(PageGeometry, OutputSizeScalesTheLongSide) {
  // The long side is scaled to the index's length and the short side follows: 2480 × 1024 / 3508 =
  // 723.9, kept as 723.
  EXPECT_EQ(outputSize({2480, 3508}, 3), (PixelSize{723, 1024}));
  EXPECT_EQ(outputSize({3508, 2480}, 9), (PixelSize{160, 113}));
  EXPECT_EQ(outputSize({2480, 3508}, 0), (PixelSize{2480, 3508}));
  EXPECT_EQ(outputSize({100, 50}, 1), (PixelSize{1600, 800}));  // small pages grow
  EXPECT_EQ(outputSize({5000, 1}, 9), (PixelSize{160, 1}));     // never below one pixel
  EXPECT_EQ(longSideOfOutputSize(6), 600);
}

}  // namespace
}  // namespace omr::capture
