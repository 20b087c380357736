#pragma once
// A program's side of the protocol for the tests: its identity, a message window that queues
// what the source sends (as a window's message queue would), and triplets in one call each.

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "SourceManager.h"
#include "omr/imaging/Encode.h"
#include "omr/platform/WindowMessages.h"

namespace omr::twain::testing {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (m_old) {
      ::setenv(m_name, m_old->c_str(), 1);
    } else {
      ::unsetenv(m_name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

// SANE reads its configuration folder once per process, so every test of the binary shares one:
// only SANE's test backend, so that no real scanner or network search is involved. Call before
// a manager is opened.
void useSaneTestBackendOnly();

// A plain image `width` pixels wide, so that pages can be told apart by their width.
inline void writeSheet(const std::filesystem::path& file, int width, int dpi = 0) {
  const imaging::RgbImage image(width, 8, 200);
  const std::string ext = file.extension().string();
  const platform::Status written = ext == ".png" ? imaging::writePng(file, image.view(), dpi, dpi)
                                   : ext == ".bmp" ? imaging::writeBmp(file, image.view(), dpi, dpi)
                                                   : imaging::writeJpeg(file, image.view(), 90, dpi, dpi);
  if (!written) std::abort();
}

class Program {
 public:
  // Talks to a manager of its own, or through `entry` to a loaded manager library.
  explicit Program(DSMENTRYPROC entry = nullptr) {
    if (entry != nullptr) {
      m_entry = entry;
    } else {
      m_manager = std::make_unique<SourceManager>();
      m_entry = [this](TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat,
                       TW_UINT16 msg, TW_MEMREF data) {
        return m_manager->entry(origin, dest, dg, dat, msg, data);
      };
    }
    m_window = platform::createMessageWindow([this](std::uint32_t message, std::uintptr_t, std::intptr_t) {
      {
        const std::lock_guard lock(m_mutex);
        m_messages.push_back(message);
      }
      m_arrived.notify_all();
    });
    m_identity.ProtocolMajor = 1;
    m_identity.ProtocolMinor = 7;
    m_identity.SupportedGroups = DG_CONTROL_AND_IMAGE;
  }
  ~Program() {
    // The manager first: its reader may still be announcing to the window.
    m_manager.reset();
    platform::destroyMessageWindow(m_window);
  }

  TW_IDENTITY& source() { return m_source; }
  TW_HWND window() const { return m_window; }

  TW_UINT16 toManager(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data) {
    return m_entry(&m_identity, nullptr, dg, dat, msg, data);
  }
  TW_UINT16 toSource(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data) {
    return m_entry(&m_identity, &m_source, dg, dat, msg, data);
  }
  TW_UINT16 openManager() { return toManager(DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &m_window); }
  TW_UINT16 closeManager() { return toManager(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &m_window); }
  TW_UINT16 openSource(const std::string& name = "") {
    m_source = {};
    name.copy(m_source.ProductName, sizeof m_source.ProductName - 1);
    return toManager(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &m_source);
  }
  TW_UINT16 closeSource() { return toManager(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &m_source); }
  TW_UINT16 enable(TW_BOOL showUi = 0) {
    TW_USERINTERFACE ui{showUi, 0, m_window};
    return toSource(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui);
  }
  TW_UINT16 disable() {
    TW_USERINTERFACE ui{255, 0, m_window};
    return toSource(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
  }
  TW_UINT16 setOneValue(TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 item) {
    TW_CAPABILITY capability{cap, TWON_ONEVALUE, twHandleAlloc(sizeof(TW_ONEVALUE))};
    *static_cast<TW_ONEVALUE*>(capability.hContainer) = {itemType, item};
    const TW_UINT16 rc = toSource(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability);
    twHandleFree(capability.hContainer);
    return rc;
  }
  std::optional<TW_ONEVALUE> getOneValue(TW_UINT16 cap) {
    TW_CAPABILITY capability{cap, TWON_ONEVALUE, nullptr};
    if (toSource(DG_CONTROL, DAT_CAPABILITY, MSG_GET, &capability) != TWRC_SUCCESS) return {};
    const TW_ONEVALUE value = *static_cast<TW_ONEVALUE*>(capability.hContainer);
    twHandleFree(capability.hContainer);
    return value;
  }
  TW_UINT16 sourceCondition() {
    TW_STATUS status{};
    toSource(DG_CONTROL, DAT_STATUS, MSG_GET, &status);
    return status.ConditionCode;
  }
  TW_UINT16 managerCondition() {
    TW_STATUS status{};
    toManager(DG_CONTROL, DAT_STATUS, MSG_GET, &status);
    return status.ConditionCode;
  }

  // The capture program's transfer loop: every page's header (all zero for a failed transfer).
  std::vector<TW_BITMAPINFOHEADER> transferAll();

  // Waits for the source's next announcement and passes it through DAT_EVENT, as the program's
  // event loop does: the source's message, MSG_NULL when none comes.
  TW_UINT16 nextEvent();

 private:
  std::unique_ptr<SourceManager> m_manager;
  std::function<TW_UINT16(TW_IDENTITY*, TW_IDENTITY*, TW_UINT32, TW_UINT16, TW_UINT16, TW_MEMREF)>
      m_entry;
  TW_IDENTITY m_identity{};
  TW_IDENTITY m_source{};
  TW_HWND m_window = 0;
  std::mutex m_mutex;
  std::condition_variable m_arrived;
  std::deque<std::uint32_t> m_messages;
};

// The header of a native-transfer bitmap; frees the handle.
TW_BITMAPINFOHEADER takeDibHeader(TW_HANDLE dib);

// The pages' widths, 0 for a failed transfer.
std::vector<int> widthsOf(const std::vector<TW_BITMAPINFOHEADER>& pages);

}  // namespace omr::twain::testing
