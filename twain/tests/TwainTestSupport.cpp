/*
 * Points SANE once per process at a folder whose dll.conf lists only the test backend, and drives
 * a Program's side of the protocol. Messages queued by the Program's window are passed through
 * DAT_EVENT until the source claims one. The native-transfer loop turns each page into its header,
 * with an all-zero header for a failed page, which widthsOf reports as width 0.
 */
#include "TwainTestSupport.h"

#include <chrono>
#include <cstring>
#include <fstream>

#include "omr/testing/TempDir.h"

namespace omr::twain::testing {

void useSaneTestBackendOnly() {
  static const omr::testing::TempDir folder;  // removed when the test program ends
  // The lambda runs only on the first call, so every test in the process shares the same folder.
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
      // Returns MSG_NULL if nothing is queued within 60 seconds. The lock is dropped before the
      // source is called, so the window can keep queueing messages.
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

std::vector<TW_BITMAPINFOHEADER> Program::transferAll() {
  std::vector<TW_BITMAPINFOHEADER> pages;
  // Count starts at 1 so the first transfer is always tried. Each ENDXFER rewrites Count, and a
  // refused ENDXFER also ends the loop.
  TW_PENDINGXFERS pending{1, 0};
  while (pending.Count != 0) {
    TW_HANDLE dib = nullptr;
    const TW_UINT16 rc = toSource(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib);
    pages.push_back(rc == TWRC_XFERDONE ? takeDibHeader(dib) : TW_BITMAPINFOHEADER{});
    if (toSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending) != TWRC_SUCCESS) break;
  }
  return pages;
}

TW_BITMAPINFOHEADER takeDibHeader(TW_HANDLE dib) {
  TW_BITMAPINFOHEADER header{};
  std::memcpy(&header, twHandleLock(dib), sizeof header);
  twHandleFree(dib);
  return header;
}

std::vector<int> widthsOf(const std::vector<TW_BITMAPINFOHEADER>& pages) {
  std::vector<int> widths;
  for (const TW_BITMAPINFOHEADER& page : pages) widths.push_back(page.biWidth);
  return widths;
}

}  // namespace omr::twain::testing
