#pragma once
// Window handles and synchronous messages between modules of one process. A program creates a
// message window with a handler; a component that was given the handle (a plain 32-bit number)
// sends it messages, delivered at once on the sending thread. This lives in its own shared
// library so that the program and every component it loads see the same windows.

#include <cstdint>
#include <functional>

#define OMR_MESSAGES_API __attribute__((visibility("default")))

namespace omr::platform {

using WindowHandle = std::int32_t;  // 0 is no window
using MessageHandler =
    std::function<void(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)>;

OMR_MESSAGES_API WindowHandle createMessageWindow(MessageHandler handler);
OMR_MESSAGES_API void destroyMessageWindow(WindowHandle window);
// Calls the window's handler and returns true; false when no such window exists.
OMR_MESSAGES_API bool SendMessage(WindowHandle window, std::uint32_t message,
                                  std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace omr::platform
