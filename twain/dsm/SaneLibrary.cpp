/*
 * Initialises SANE on first use, lists its devices, and calls sane_exit on destruction only if an
 * init succeeded.
 */
#include "SaneLibrary.h"

#include <sane/sane.h>

namespace omr::twain {

SaneLibrary::~SaneLibrary() {
  if (m_initialised) sane_exit();
}

bool SaneLibrary::ready() {
  // A failed init is tried again on the next call.
  if (!m_initialised) m_initialised = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD;
  return m_initialised;
}

std::vector<SaneDeviceInfo> SaneLibrary::devices() {
  std::vector<SaneDeviceInfo> found;
  const SANE_Device** list = nullptr;
  if (!ready() || sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD) return found;
  for (; list != nullptr && *list != nullptr; ++list) {
    const SANE_Device& device = **list;
    // Null strings from a backend become empty strings.
    found.push_back({device.name ? device.name : "", device.vendor ? device.vendor : "",
                     device.model ? device.model : ""});
  }
  return found;
}

}  // namespace omr::twain
