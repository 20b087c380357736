#pragma once
// The SANE library for as long as the source manager is open: initialised on first use, closed
// with the manager, and the list of its devices.

#include <string>
#include <vector>

namespace omr::twain {

struct SaneDeviceInfo {
  std::string name;  // what sane_open takes, e.g. "test:0"
  std::string vendor;
  std::string model;
};

class SaneLibrary {
 public:
  SaneLibrary() = default;
  ~SaneLibrary();
  SaneLibrary(const SaneLibrary&) = delete;
  SaneLibrary& operator=(const SaneLibrary&) = delete;

  // Initialises SANE when needed; false when it cannot be.
  bool ready();
  // Every device SANE finds (local and network); empty when SANE is not available.
  std::vector<SaneDeviceInfo> devices();

 private:
  bool m_initialised = false;
};

}  // namespace omr::twain
