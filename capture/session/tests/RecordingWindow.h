#pragma once
// The capture program's main window as the session sees it, for tests: source events are queued
// as PostMessage would queue them, pages are kept with the session's state at the moment each
// arrived, and runEvents() is the event loop.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "omr/capture/DibPage.h"
#include "omr/capture/TwainSession.h"
#include "omr/platform/WindowMessages.h"

namespace omr::capture::testing {

// Long enough for any machine; a working source announces itself at once.
constexpr auto kEventWait = std::chrono::seconds(30);

class RecordingWindow : public SessionWindow {
 public:
  struct Arrival {
    std::optional<DibPage> page;  // empty for a cancelled or failed page
    bool sessionClosed = false;
  };

  RecordingWindow() {
    m_handle = platform::createMessageWindow(
        [this](std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
          std::lock_guard lock(m_mutex);
          m_queue.push_back({m_handle, message, wParam, lParam});
          m_arrived.notify_all();
        });
  }
  ~RecordingWindow() override { platform::destroyMessageWindow(m_handle); }

  TW_HWND windowHandle() const override { return m_handle; }
  void pageDone(TW_HANDLE dib) override {
    Arrival arrival;
    arrival.sessionClosed = session && !session->managerOpen() && !session->sourceOpen();
    if (dib != nullptr) {
      const auto* header = static_cast<const TW_BITMAPINFOHEADER*>(twHandleLock(dib));
      const auto* start = reinterpret_cast<const std::uint8_t*>(header);
      auto page = decodeDib({start, packedDibSize({start, sizeof *header})});
      twHandleFree(dib);
      if (page && takePage) {
        takePage(std::move(*page));
      } else if (page) {
        arrival.page = std::move(*page);
      }
    }
    arrivals.push_back(std::move(arrival));
  }

  // The next queued window message, or nullopt when none comes.
  std::optional<TW_MSG> nextMessage() {
    std::unique_lock lock(m_mutex);
    if (!m_arrived.wait_for(lock, kEventWait, [this] { return !m_queue.empty(); })) {
      return std::nullopt;
    }
    TW_MSG message = m_queue.front();
    m_queue.pop_front();
    return message;
  }

  // The event loop until the source has nothing more to say: every message routed, transfers
  // run when ready. Returns the events seen.
  std::vector<TwainSession::Event> runEvents() {
    std::vector<TwainSession::Event> events;
    while (session->sourceOpen()) {
      const auto message = nextMessage();
      if (!message) break;
      const TwainSession::Event event = session->routeMessage(*message);
      events.push_back(event);
      if (event == TwainSession::Event::TransferReady) session->transferPages();
    }
    return events;
  }

  TwainSession* session = nullptr;
  std::vector<Arrival> arrivals;
  // When set, every page goes here at once instead of being kept in `arrivals`.
  std::function<void(DibPage&&)> takePage;

 private:
  TW_HWND m_handle = 0;
  std::mutex m_mutex;
  std::condition_variable m_arrived;
  std::deque<TW_MSG> m_queue;
};

}  // namespace omr::capture::testing
