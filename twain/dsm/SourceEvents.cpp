/*
 * Queues event messages under a mutex. post appends a message and then sends TWM_SOURCEEVENT to
 * the window. processEvent hands out one queued message per announcement. takeTransferReady
 * reports once that MSG_XFERREADY was delivered. enable and disable both clear the queue and the
 * flag, so nothing carries over between sessions.
 */
#include "SourceEvents.h"

#include "omr/platform/WindowMessages.h"

namespace omr::twain {

void SourceEvents::enable(TW_HWND window) {
  const std::lock_guard lock(m_mutex);
  m_queue.clear();
  m_window = window;
  m_transferReady = false;
  m_enabled = true;
}

void SourceEvents::disable() {
  const std::lock_guard lock(m_mutex);
  m_enabled = false;
  m_queue.clear();
  m_transferReady = false;
}

void SourceEvents::post(TW_UINT16 message) {
  TW_HWND window = 0;
  {
    const std::lock_guard lock(m_mutex);
    if (!m_enabled) return;
    m_queue.push_back(message);
    window = m_window;
  }
  // The message is sent after the lock is released, so the window's handler never runs while
  // m_mutex is held.
  platform::SendMessage(window, TWM_SOURCEEVENT, 0, 0);
}

TW_UINT16 SourceEvents::processEvent(TW_EVENT& event) {
  event.TWMessage = MSG_NULL;
  const auto* message = static_cast<const TW_MSG*>(event.pEvent);
  if (message == nullptr || message->message != TWM_SOURCEEVENT) return TWRC_NOTDSEVENT;
  const std::lock_guard lock(m_mutex);
  if (!m_enabled || m_queue.empty()) return TWRC_DSEVENT;  // a late announcement: nothing left
  event.TWMessage = m_queue.front();
  m_queue.pop_front();
  if (event.TWMessage == MSG_XFERREADY) m_transferReady = true;
  return TWRC_DSEVENT;
}

bool SourceEvents::takeTransferReady() {
  const std::lock_guard lock(m_mutex);
  const bool ready = m_transferReady;
  m_transferReady = false;
  return ready;
}

}  // namespace omr::twain
