#pragma once
// The events an enabled source has for the program (transfer ready, close request), queued and
// announced to the parent window with TWM_SOURCEEVENT. Answering DAT_EVENT takes only this queue's
// own lock, so the program's event loop is never held up by a transfer waiting for the scanner.

#include <atomic>
#include <deque>
#include <mutex>

#include "omr/twain/TwainTypes.h"

namespace omr::twain {

class SourceEvents {
 public:
  // While enabled, events are accepted and DAT_EVENT is answered; disabling drops what is queued.
  void enable(TW_HWND window);
  void disable();
  bool enabled() const { return m_enabled; }

  // Queues the event and sends TWM_SOURCEEVENT to the window; from any thread, never while the
  // manager's lock is held.
  void post(TW_UINT16 message);

  // DG_CONTROL / DAT_EVENT / MSG_PROCESSEVENT.
  TW_UINT16 processEvent(TW_EVENT& event);

  // True once after MSG_XFERREADY has been handed to the program: the source is then in state 6.
  bool takeTransferReady();

 private:
  std::mutex m_mutex;
  std::deque<TW_UINT16> m_queue;
  TW_HWND m_window = 0;
  std::atomic<bool> m_enabled{false};
  bool m_transferReady = false;
};

}  // namespace omr::twain
