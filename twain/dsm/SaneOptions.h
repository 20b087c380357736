#pragma once
// The three SANE options the bridge sets from the capabilities: scan mode, resolution (an integer
// for some backends, fixed-point for others) and scan source (flatbed or feeder).

#include <optional>
#include <string>
#include <vector>

#include <sane/sane.h>

#include "omr/platform/Result.h"

namespace omr::twain {

class SaneOptions {
 public:
  explicit SaneOptions(SANE_Handle handle);

  // The values a string-list option allows; empty when the device has no such option.
  std::vector<std::string> modes() const { return stringList(m_mode); }
  std::vector<std::string> sources() const { return stringList(m_source); }
  std::optional<std::string> currentMode() const { return currentString(m_mode); }

  struct Range {
    double min = 0;
    double max = 0;
    double current = 0;
  };
  std::optional<Range> resolutionRange() const;
  // The resolution the device will scan with; 0 when it has none.
  double resolution() const;

  platform::Status setMode(const std::string& mode) { return setString(m_mode, mode); }
  platform::Status setSource(const std::string& source) { return setString(m_source, source); }
  platform::Status setResolution(double dpi);

 private:
  int find(const char* name) const;
  std::vector<std::string> stringList(int option) const;
  std::optional<std::string> currentString(int option) const;
  platform::Status setString(int option, const std::string& value);
  const SANE_Option_Descriptor* descriptor(int option) const;

  SANE_Handle m_handle;
  int m_mode;
  int m_source;
  int m_resolution;
};

// A status as a text for diagnostics.
std::string saneStatusText(SANE_Status status);

}  // namespace omr::twain
