#pragma once
// The capture program's session with the scanner source manager: loading it, opening and
// enabling a data source, routing the source's events, native page transfers and closing down.
// It has no widgets: the window is reached through SessionWindow.
//
// Threads: the transfer loop (transferPages) waits for each page, so the window runs it off its
// UI thread; the page-done call then comes from that thread, and the window hands the page to
// its UI thread and waits until it has been taken (a synchronous send). Everything else runs on
// the UI thread.

#include <atomic>
#include <filesystem>
#include <string>

#include "omr/capture/Diagnostics.h"
#include "omr/twain/TwainTypes.h"

namespace omr::capture {

// The page-done message: the first user message, the page's bitmap handle as first parameter.
inline constexpr std::uint32_t kPageDoneMessage = 1024;

class SessionWindow {
 public:
  virtual ~SessionWindow() = default;
  virtual TW_HWND windowHandle() const = 0;
  // The page-done message. `dib` is the page's bitmap, owned by the receiver from now on, or
  // nullptr for a page whose transfer was cancelled or failed.
  virtual void pageDone(TW_HANDLE dib) = 0;
};

// The program's identity as the source manager sees it.
TW_IDENTITY applicationIdentity();

class TwainSession {
 public:
  enum class Event { None, TransferReady, CloseRequest };

  // `managerLibrary` is the source manager's file; it is loaded when the manager is opened.
  TwainSession(SessionWindow& window, std::filesystem::path managerLibrary,
               Diagnostics diagnostics = {});
  ~TwainSession();  // TwShutdown
  TwainSession(const TwainSession&) = delete;
  TwainSession& operator=(const TwainSession&) = delete;

  bool TwOpenManager();
  bool TwCloseManager();
  bool TwSelectSource();
  bool TwOpenSource();
  bool TwCloseSource();
  bool TwEnableSource(bool showUI);
  bool TwDisableSource();
  TW_UINT16 TwSetTransferNative();
  void TwSetupFeeder();
  // Opens what is needed and enables the source; true when scanning has started.
  bool TwAcquire(bool showUI, TW_UINT16 mode);
  // True when the source consumed the message; `event` receives its TWMessage.
  bool TwProcessMessage(const TW_MSG& message, TW_UINT16& event);
  void TwShutdown();

  // The message pre-translation: while a source is open every message goes to it. A close
  // request is acted on at once (disable, close source, close manager); a transfer-ready
  // event is returned for the caller to run transferPages() where it can wait.
  Event routeMessage(const TW_MSG& message, bool* consumed = nullptr);
  // The transfer loop: every pending page to the window's page-done call, in order; after the
  // last one the source and the manager are closed before that page is handed on.
  void transferPages();

  // Clears the source identity, so that the next open takes the default source.
  void clearSourceIdentity();
  // Names the source the next open takes (by product name), as a selection would.
  void chooseSource(const std::string& productName);

  bool managerOpen() const { return m_managerOpen; }
  bool sourceOpen() const { return m_sourceOpen; }
  bool sourceEnabled() const { return m_sourceEnabled; }
  bool autofeedActive() const { return m_autofeedActive; }
  TW_UINT16 afterTransferMode() const { return m_afterTransferMode; }
  const TW_IDENTITY& sourceIdentity() const { return m_source; }

 private:
  TW_UINT16 call(TW_IDENTITY* destination, TW_UINT32 group, TW_UINT16 data, TW_UINT16 message,
                 void* argument);
  TW_UINT16 callSource(TW_UINT32 group, TW_UINT16 data, TW_UINT16 message, void* argument) {
    return call(&m_source, group, data, message, argument);
  }
  bool loadManager();
  void unloadManager();
  TW_UINT16 getOneValue(TW_UINT16 capability, TW_UINT32& value);
  TW_UINT16 setOneValue(TW_UINT16 capability, TW_UINT16 itemType, TW_UINT32 value);
  // Sets `capability` to 1 unless it is already 1; true when it reads 1 at the end.
  bool switchOn(TW_UINT16 capability, const char* name);
  void closeAll();
  TW_UINT16 endTransfer();

  SessionWindow& m_window;
  std::filesystem::path m_libraryFile;
  Diagnostics m_diagnostics;
  TW_IDENTITY m_application = applicationIdentity();
  TW_IDENTITY m_source{};
  TW_USERINTERFACE m_userInterface{};
  TW_HWND m_parent = 0;
  void* m_library = nullptr;
  DSMENTRYPROC m_entry = nullptr;
  std::atomic<bool> m_managerOpen{false};
  std::atomic<bool> m_sourceOpen{false};
  std::atomic<bool> m_sourceEnabled{false};
  std::atomic<bool> m_autofeedActive{false};
  std::atomic<TW_UINT16> m_afterTransferMode{0};
};

}  // namespace omr::capture
