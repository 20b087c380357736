#pragma once
// The classic C runtime number conversions the layout format is defined by, written to be
// independent of the process locale and free of undefined behaviour on overflow.

#include <string>
#include <string_view>

namespace omr::layout {

// atoi: leading white space, optional sign, decimal digits; 0 when there is no number;
// saturates at the int range instead of overflowing.
int cAtoi(std::string_view text);

// atof: leading white space, then the longest decimal floating-point prefix; 0 when none.
double cAtof(std::string_view text);

// The shortest form with `digits` significant digits in the style of the old runtime's _gcvt:
// fixed notation when the decimal exponent lies in [-1, digits - 1], else "d.ddde+XXX";
// trailing zeros are dropped but the decimal point stays ("0.5", "1.", "1.5e-005").
std::string cGcvt(double value, int digits);

// sscanf(text, "%d,%d,...") for `count` numbers: fills values[0..] in order until a number or
// separator does not match, leaving the rest untouched; returns how many were read.
int scanIntList(std::string_view text, int* values, int count);

}  // namespace omr::layout
