#pragma once
// A SANE device as a data source: the scan mode, resolution and source (flatbed or feeder) are
// set from the capabilities, and each page is read whole before it is handed on.

#include <atomic>
#include <map>
#include <string>

#include <sane/sane.h>

#include "DataSource.h"

namespace omr::twain {

class SaneBridge : public DataSource {
 public:
  explicit SaneBridge(std::string deviceName) : m_deviceName(std::move(deviceName)) {}
  ~SaneBridge() override { close(); }

  platform::Status open() override;
  void close() override;
  SourceAbilities abilities() const override { return m_abilities; }
  platform::Status startBatch(const ScanSettings& settings) override;
  PageOutcome nextPage() override;
  void cancel() override;

 private:
  platform::Status applySettings(const ScanSettings& settings);
  PageOutcome readPage();

  std::string m_deviceName;
  SANE_Handle m_handle = nullptr;
  SourceAbilities m_abilities;
  std::map<TW_UINT16, std::string> m_modeOf;  // pixel type -> the device's mode name
  std::string m_feederSource;                 // empty: the device has no feeder
  std::string m_flatbedSource;
  int m_pagesLeft = 0;  // -1: until the feeder is empty
  std::atomic<bool> m_scanning{false};
  std::atomic<bool> m_cancelled{false};
};

}  // namespace omr::twain
