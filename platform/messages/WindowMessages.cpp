/*
 * Keeps a process-wide table from window handles to handlers, guarded by one mutex:
 * createMessageWindow adds an entry, destroyMessageWindow removes it, and SendMessage looks one up
 * and calls it on the sender's thread.
 */
#include "omr/platform/WindowMessages.h"

#include <map>
#include <memory>
#include <mutex>

namespace omr::platform {
namespace {

struct Windows {
  std::mutex mutex;
  std::map<WindowHandle, std::shared_ptr<MessageHandler>> handlers;
  WindowHandle next = 1;
};

Windows& windows() {
  static Windows instance;
  return instance;
}

}  // namespace

WindowHandle createMessageWindow(MessageHandler handler) {
  Windows& w = windows();
  const std::lock_guard lock(w.mutex);
  // Handles count up from 1 and are not reused, so 0 never names a window.
  const WindowHandle handle = w.next++;
  w.handlers.emplace(handle, std::make_shared<MessageHandler>(std::move(handler)));
  return handle;
}

void destroyMessageWindow(WindowHandle window) {
  Windows& w = windows();
  const std::lock_guard lock(w.mutex);
  w.handlers.erase(window);
}

bool SendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                 std::intptr_t lParam) {
  std::shared_ptr<MessageHandler> handler;
  {
    Windows& w = windows();
    const std::lock_guard lock(w.mutex);
    const auto it = w.handlers.find(window);
    if (it == w.handlers.end()) return false;
    // Copying the shared_ptr keeps the handler alive while it runs, even if the window is
    // destroyed meanwhile.
    handler = it->second;
  }
  // Called without the lock, so the handler may create or destroy windows itself.
  if (*handler) (*handler)(message, wParam, lParam);
  return true;
}

}  // namespace omr::platform
