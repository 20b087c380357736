/*
 * Checks that SendMessage runs a live window's callback with the message and both parameters
 * before it returns, and that it returns false without calling anything once the window is
 * destroyed or when the handle is 0.
 */
#include <gtest/gtest.h>

#include "omr/platform/WindowMessages.h"

namespace omr::platform {
namespace {

TEST(WindowMessages, DeliversToTheNamedWindowUntilItIsDestroyed) {
  std::uint32_t received = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
  const WindowHandle window = createMessageWindow([&](std::uint32_t m, std::uintptr_t w, std::intptr_t l) {
    received = m;
    wParam = w;
    lParam = l;
  });
  EXPECT_NE(window, 0);
  EXPECT_TRUE(SendMessage(window, 0x400, 50, 10));
  EXPECT_EQ(received, 0x400u);
  EXPECT_EQ(wParam, 50u);
  EXPECT_EQ(lParam, 10);
  destroyMessageWindow(window);
  EXPECT_FALSE(SendMessage(window, 0x401, 0, 0));
  EXPECT_EQ(received, 0x400u);
  EXPECT_FALSE(SendMessage(0, 1, 0, 0));
}

}  // namespace
}  // namespace omr::platform
