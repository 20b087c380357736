#pragma once
// Reads a batch of pages from a data source on a worker thread, ahead of the transfers, and
// hands them over in order. The transfer side waits only when the page it asks for, or the
// knowledge whether another one follows, is not there yet. The worker keeps at most a few pages
// ahead (a colour page at 300 dpi is 26 MB), so a slow program pauses the feeder instead of
// filling the memory.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "DataSource.h"

namespace omr::twain {

class PageFeed {
 public:
  enum class Announcement {
    FirstPageReady,  // the first page (or failed page) of the batch is queued
    NothingToScan,   // the batch could not start or ended without a single page
  };
  // Called once per batch on the worker thread, with no lock held.
  using Announce = std::function<void(Announcement)>;

  explicit PageFeed(DataSource& source) : m_source(source) {}
  ~PageFeed() { stop(); }
  PageFeed(const PageFeed&) = delete;
  PageFeed& operator=(const PageFeed&) = delete;

  void start(const ScanSettings& settings, Announce announce);
  // Cancels the batch, waits for the worker and drops the pages not taken.
  void stop();

  // The next page or failed page; End when the batch is over.
  PageOutcome take();
  // Drops the next page without taking it.
  void discardNext() { (void)take(); }
  // Waits until it is known whether another page follows; the number of pages known to follow.
  std::size_t pagesToFollow();

 private:
  void run(ScanSettings settings, Announce announce);
  // False when the feed was stopped while waiting for room.
  bool push(PageOutcome outcome);

  DataSource& m_source;
  std::thread m_worker;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<PageOutcome> m_pages;
  bool m_finished = true;
  bool m_stopping = false;
};

}  // namespace omr::twain
