#include "TwainTestSupport.h"

#include <chrono>
#include <cstring>
#include <fstream>

#include "omr/testing/TempDir.h"

namespace omr::twain::testing {

void useSaneTestBackendOnly() {
  static const omr::testing::TempDir folder;  // removed when the test program ends
  static const bool configured = [] {
    std::ofstream(folder / "dll.conf") << "test\n";
    ::setenv("SANE_CONFIG_DIR", folder.path().c_str(), 1);
    return true;
  }();
  (void)configured;
}

TW_UINT16 Program::nextEvent() {
  // The bound only keeps a missing event from hanging the test.
  constexpr auto kPatience = std::chrono::seconds(60);
  for (;;) {
    std::uint32_t message = 0;
    {
      std::unique_lock lock(m_mutex);
      if (!m_arrived.wait_for(lock, kPatience, [this] { return !m_messages.empty(); })) {
        return MSG_NULL;
      }
      message = m_messages.front();
      m_messages.pop_front();
    }
    TW_MSG msg{m_window, message, 0, 0};
    TW_EVENT event{&msg, MSG_NULL};
    if (toSource(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event) == TWRC_DSEVENT &&
        event.TWMessage != MSG_NULL) {
      return event.TWMessage;
    }
  }
}

int takeDibWidth(TW_HANDLE dib) {
  TW_BITMAPINFOHEADER header{};
  std::memcpy(&header, twHandleLock(dib), sizeof header);
  twHandleFree(dib);
  return header.biWidth;
}

}  // namespace omr::twain::testing
