#include "PageFeed.h"

namespace omr::twain {

void PageFeed::start(const ScanSettings& settings, Announce announce) {
  stop();
  {
    const std::lock_guard lock(m_mutex);
    m_finished = false;
  }
  m_worker = std::thread(&PageFeed::run, this, settings, std::move(announce));
}

void PageFeed::stop() {
  if (m_worker.joinable()) {
    m_source.cancel();
    m_worker.join();
  }
  const std::lock_guard lock(m_mutex);
  m_pages.clear();
  m_finished = true;
}

void PageFeed::run(ScanSettings settings, Announce announce) {
  bool announced = false;
  if (m_source.startBatch(settings)) {
    for (PageOutcome outcome = m_source.nextPage(); outcome.kind != PageOutcome::Kind::End;
         outcome = m_source.nextPage()) {
      push(std::move(outcome));
      if (!announced) announce(Announcement::FirstPageReady);
      announced = true;
    }
  }
  {
    const std::lock_guard lock(m_mutex);
    m_finished = true;
  }
  m_changed.notify_all();
  if (!announced) announce(Announcement::NothingToScan);
}

void PageFeed::push(PageOutcome outcome) {
  {
    const std::lock_guard lock(m_mutex);
    m_pages.push_back(std::move(outcome));
  }
  m_changed.notify_all();
}

PageOutcome PageFeed::take() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return !m_pages.empty() || m_finished; });
  if (m_pages.empty()) return {};
  PageOutcome outcome = std::move(m_pages.front());
  m_pages.pop_front();
  return outcome;
}

std::size_t PageFeed::pagesToFollow() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return !m_pages.empty() || m_finished; });
  return m_pages.size();
}

}  // namespace omr::twain
