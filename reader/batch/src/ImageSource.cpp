/*
 * Supplies the engine reading of each image, either inline or from a pool of workers that read all
 * jobs ahead. readWith is the shared path: start, then resolutionsKnown, then a cut-out prefix
 * from the callback, then finish, and last the distortion flag. ParallelSource's beginRun copies
 * the jobs, makes one empty slot per job and starts workers, each with its own engine. Workers
 * take the next index under the mutex, fill that slot and notify. read waits on slot job.index -
 * 1, so read must follow beginRun. The destructor stops the workers and joins them.
 */
#include "omr/reader/ImageSource.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "omr/reader/PathNames.h"

namespace omr::reader {
namespace {

EngineReading readWith(ReadingEngine& engine, const ImageJob& job, const ImageCallbacks& callbacks) {
  EngineReading reading;
  readImageStart(engine, job.layoutFile, job.image, *job.tuning, reading, callbacks.beforeImageDpi);
  if (callbacks.resolutionsKnown) callbacks.resolutionsKnown(reading);
  // Without a cutOutPrefix callback the prefix is empty, so readImageFinish requests no cut-out
  // file.
  const std::string prefix = callbacks.cutOutPrefix ? callbacks.cutOutPrefix(reading.areaCount) : "";
  readImageFinish(engine, *job.tuning, prefix, job.debugImage, reading);
  reading.distortedPrint = isDistortedPrint(reading.skew, job.ovalHalfHeight);
  return reading;
}

class SequentialSource final : public ImageSource {
 public:
  explicit SequentialSource(ReadingEngine& engine) : m_engine(engine) {}
  EngineReading read(const ImageJob& job, const ImageCallbacks& callbacks) override {
    return readWith(m_engine, job, callbacks);
  }

 private:
  ReadingEngine& m_engine;
};

class ParallelSource final : public ImageSource {
 public:
  ParallelSource(int workers, std::function<std::unique_ptr<ReadingEngine>()> makeEngine,
                 std::string cutOutFolder)
      : m_workerCount(std::max(1, workers)), m_makeEngine(std::move(makeEngine)),
        m_cutOutFolder(std::move(cutOutFolder)) {}

  ~ParallelSource() override {
    {
      const std::lock_guard lock(m_mutex);
      // The flag is set under the mutex. Workers check it only between jobs, so the joins below
      // wait for each image still being read.
      m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& worker : m_workers) worker.join();
  }

  void beginRun(const std::vector<ImageJob>& jobs) override {
    m_jobs = jobs;
    // Slots are indexed by job.index - 1, so job indices are 1-based and match positions in jobs.
    m_readings.assign(jobs.size(), std::nullopt);
    for (int w = 0; w < m_workerCount; ++w) m_workers.emplace_back([this] { work(); });
  }

  EngineReading read(const ImageJob& job, const ImageCallbacks& callbacks) override {
    // Here beforeImageDpi runs on the caller's thread before the wait, not between engine calls as
    // on the sequential path.
    if (callbacks.beforeImageDpi) callbacks.beforeImageDpi();
    const auto slot = static_cast<std::size_t>(job.index - 1);
    std::unique_lock lock(m_mutex);
    // The predicate covers spurious wakeups. Notifications are sent to all waiters because any
    // filled slot wakes every waiting reader.
    m_changed.wait(lock, [&] { return m_readings[slot].has_value(); });
    EngineReading reading = std::move(*m_readings[slot]);
    lock.unlock();
    if (callbacks.resolutionsKnown) callbacks.resolutionsKnown(reading);
    // The run still decides, and asks, whether this image gets cut-outs.
    if (callbacks.cutOutPrefix) callbacks.cutOutPrefix(reading.areaCount);
    return reading;
  }

 private:
  void work() {
    // Each worker builds its own engine, so no engine is shared between threads, but makeEngine is
    // called from each thread.
    const std::unique_ptr<ReadingEngine> engine = m_makeEngine();
    for (;;) {
      std::size_t slot = 0;
      {
        const std::lock_guard lock(m_mutex);
        // A worker ends when stopping is requested or no job is left to take.
        if (m_stopping || m_next >= m_jobs.size()) return;
        slot = m_next++;
      }
      const ImageJob& job = m_jobs[slot];
      EngineReading reading;
      // A job without tuning still stores a default reading, so a reader waiting on its slot
      // wakes.
      if (job.tuning) {
        const std::string folder = m_cutOutFolder.empty() ? "" : withTrailingBackslash(m_cutOutFolder);
        ImageCallbacks callbacks;
        // The prefix ignores the area count: it is the folder plus the job's stem, or empty when
        // no folder is set.
        callbacks.cutOutPrefix = [&](int) { return folder.empty() ? "" : folder + job.outputStem; };
        reading = readWith(*engine, job, callbacks);
      }
      {
        const std::lock_guard lock(m_mutex);
        m_readings[slot] = std::move(reading);
      }
      // Waiters are notified after the lock is released, and the slot is already set when they
      // recheck.
      m_changed.notify_all();
    }
  }

  const int m_workerCount;
  const std::function<std::unique_ptr<ReadingEngine>()> m_makeEngine;
  const std::string m_cutOutFolder;
  std::vector<ImageJob> m_jobs;
  std::vector<std::optional<EngineReading>> m_readings;
  std::vector<std::thread> m_workers;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::size_t m_next = 0;
  bool m_stopping = false;
};

}  // namespace

std::unique_ptr<ImageSource> sequentialImageSource(ReadingEngine& engine) {
  return std::make_unique<SequentialSource>(engine);
}

std::unique_ptr<ImageSource> parallelImageSource(
    int workers, std::function<std::unique_ptr<ReadingEngine>()> makeEngine, std::string cutOutFolder) {
  return std::make_unique<ParallelSource>(workers, std::move(makeEngine), std::move(cutOutFolder));
}

}  // namespace omr::reader
