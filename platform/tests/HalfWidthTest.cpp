#include <gtest/gtest.h>
TEST(HalfWidthPlaceholder, Builds) {}
