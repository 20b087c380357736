/*
 * A producer and a consumer share one deque guarded by m_mutex. The worker in run() pushes
 * outcomes and waits for room, while take() and pagesToFollow() wait for a page or for m_finished.
 * The single condition variable m_changed is notified on every change, and each side re-checks its
 * own condition.
 */
#include "PageFeed.h"

namespace omr::twain {
namespace {

// push waits while this many outcomes are queued.
constexpr std::size_t kMaxPagesAhead = 3;

}  // namespace

void PageFeed::start(const ScanSettings& settings, Announce announce) {
  stop();
  {
    const std::lock_guard lock(m_mutex);
    // Cleared before the worker starts, so a take() right after start waits instead of seeing an
    // ended batch.
    m_finished = false;
  }
  m_worker = std::thread(&PageFeed::run, this, settings, std::move(announce));
}

void PageFeed::stop() {
  if (m_worker.joinable()) {
    {
      const std::lock_guard lock(m_mutex);
      // Set under the lock and then notified, so a push blocked on a full queue returns false.
      m_stopping = true;
    }
    m_changed.notify_all();
    // The source is cancelled too, so a source that honours it ends the batch at its next page.
    m_source.cancel();
    m_worker.join();
  }
  const std::lock_guard lock(m_mutex);
  m_pages.clear();
  // Finished and empty, so waiting takers get End until the next start.
  m_finished = true;
  m_stopping = false;
}

void PageFeed::run(ScanSettings settings, Announce announce) {
  bool announced = false;
  if (m_source.startBatch(settings)) {
    for (PageOutcome outcome = m_source.nextPage(); outcome.kind != PageOutcome::Kind::End;
         outcome = m_source.nextPage()) {
      if (!push(std::move(outcome))) break;
      // Announced after the push, so the first page or failed page is already queued when the
      // program hears of it.
      if (!announced) announce(Announcement::FirstPageReady);
      announced = true;
    }
  }
  bool stopped = false;
  {
    const std::lock_guard lock(m_mutex);
    // Set under the lock and notified, so a take() waiting on an empty queue returns End.
    m_finished = true;
    stopped = m_stopping;
  }
  m_changed.notify_all();
  // A batch stopped by the program is no news to it.
  if (!announced && !stopped) announce(Announcement::NothingToScan);
}

bool PageFeed::push(PageOutcome outcome) {
  {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_pages.size() < kMaxPagesAhead || m_stopping; });
    if (m_stopping) return false;
    m_pages.push_back(std::move(outcome));
  }
  m_changed.notify_all();
  return true;
}

PageOutcome PageFeed::take() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return !m_pages.empty() || m_finished; });
  if (m_pages.empty()) return {};
  PageOutcome outcome = std::move(m_pages.front());
  m_pages.pop_front();
  lock.unlock();
  m_changed.notify_all();  // room for the worker
  return outcome;
}

std::size_t PageFeed::pagesToFollow() {
  std::unique_lock lock(m_mutex);
  // Blocks only while the queue is empty and the worker is still reading, the one case where the
  // next page is unknown.
  m_changed.wait(lock, [this] { return !m_pages.empty() || m_finished; });
  return m_pages.size();
}

}  // namespace omr::twain
