/*
 * Checks the C-runtime number conversions against fixed inputs, including saturation, locale
 * independence and the _gcvt exponent form.
 */
#include "omr/layout/CNumbers.h"

#include <gtest/gtest.h>

#include <clocale>

namespace omr::layout {
namespace {

TEST(CNumbers, AtoiReadsTheLeadingNumber) {
  const std::pair<const char*, int> cases[] = {
      {"42", 42},   {"  -7x", -7}, {"+3", 3},  {"abc", 0}, {"", 0},
      {"12 34", 12}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(cAtoi(text), expected) << text;
}

TEST(CNumbers, AtofIgnoresTheProcessLocale) {
  // de_DE uses a comma as decimal separator, so a locale-dependent reader would stop at the point;
  // setlocale returns null when that locale is not installed.
  const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_DOUBLE_EQ(cAtof("2.5"), 2.5);
  // Restores LC_NUMERIC only when the switch took effect.
  if (previous) std::setlocale(LC_NUMERIC, "C");
  EXPECT_DOUBLE_EQ(cAtof(" 0.5abc"), 0.5);
  EXPECT_DOUBLE_EQ(cAtof("x"), 0.0);
  EXPECT_DOUBLE_EQ(cAtof("1e3"), 1000.0);
}

TEST(CNumbers, GcvtKeepsSevenSignificantDigits) {
  const std::pair<double, const char*> cases[] = {
      {0.5, "0.5"},          {1.0, "1."},           {0.0, "0."},
      {0.25, "0.25"},        {1234567.0, "1234567."}, {12345678.0, "1.234568e+007"},
      {0.1, "0.1"},          {0.05, "5.e-002"},     {-2.5, "-2.5"},
      {1.0 / 3.0, "0.3333333"}, {0.45, "0.45"},
  };
  // With 7 digits, 12345678 has exponent 7, above 6, and rounds to 1.234568, while 0.05 has
  // exponent -2, below -1; both take the exponent form.
  for (const auto& [value, expected] : cases) EXPECT_EQ(cGcvt(value, 7), expected) << value;
}

TEST(CNumbers, ScanIntListStopsAtTheFirstMismatch) {
  int values[5] = {9, 9, 9, 9, 9};
  EXPECT_EQ(scanIntList("1,2,3,4", values, 5), 4);
  EXPECT_EQ(values[3], 4);
  EXPECT_EQ(values[4], 9);  // untouched
  EXPECT_EQ(scanIntList(" 5, 6", values, 5), 2);  // a number may follow blanks
  EXPECT_EQ(values[1], 6);
  EXPECT_EQ(scanIntList("5 ,6", values, 5), 1);   // a comma may not
  // Stops at the x, so values[1] keeps the 6 read earlier.
  EXPECT_EQ(scanIntList("7,x,8", values, 5), 1);
  EXPECT_EQ(scanIntList("", values, 5), 0);
}

}  // namespace
}  // namespace omr::layout
