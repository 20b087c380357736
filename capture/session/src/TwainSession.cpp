// Opening and closing the source manager and a data source.

#include "omr/capture/TwainSession.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <system_error>

#include "omr/platform/Version.h"

namespace omr::capture {
namespace {

constexpr TW_UINT16 kVersionMajor = 1;
constexpr TW_UINT16 kVersionMinor = 703;
constexpr TW_UINT16 kLanguageJapanese = 13;
constexpr TW_UINT16 kCountryCode = 1;
constexpr TW_UINT16 kProtocolMajor = 1;
constexpr TW_UINT16 kProtocolMinor = 7;
// Disabling passes "don't care" as the show-UI flag.
constexpr TW_BOOL kShowUiDontCare = 255;

// snprintf stops at N − 1 characters and always ends the field with a terminator, so text that is
// too long is cut short rather than overflowing.
template <std::size_t N>
void copyText(char (&field)[N], const char* text) {
  std::snprintf(field, N, "%s", text);
}

}  // namespace

// Info holds the program version followed by the build date, cut short at the field's size.
TW_IDENTITY applicationIdentity() {
  TW_IDENTITY identity{};
  identity.Version.MajorNum = kVersionMajor;
  identity.Version.MinorNum = kVersionMinor;
  identity.Version.Language = kLanguageJapanese;
  identity.Version.Country = kCountryCode;
  std::snprintf(identity.Version.Info, sizeof identity.Version.Info, "%s %s", omr::kVersion,
                __DATE__);
  identity.ProtocolMajor = kProtocolMajor;
  identity.ProtocolMinor = kProtocolMinor;
  identity.SupportedGroups = DG_CONTROL_AND_IMAGE;
  copyText(identity.Manufacturer, "TWAIN Working Group");
  copyText(identity.ProductFamily, "TWAIN Toolkit");
  copyText(identity.ProductName, "CAPTUREX");
  return identity;
}

// Nothing is loaded here; the manager's library is loaded only by TwOpenManager.
TwainSession::TwainSession(SessionWindow& window, std::filesystem::path managerLibrary,
                           Diagnostics diagnostics)
    : m_window(window),
      m_libraryFile(std::move(managerLibrary)),
      m_diagnostics(std::move(diagnostics)) {}

// Shuts down in the order disable, close source, close manager, then drops the library handle and
// entry point.
TwainSession::~TwainSession() {
  TwShutdown();
  unloadManager();
}

TW_UINT16 TwainSession::call(TW_IDENTITY* destination, TW_UINT32 group, TW_UINT16 data,
                             TW_UINT16 message, void* argument) {
  // Without a loaded entry point every call returns TWRC_FAILURE, both before loading and after
  // unloading.
  if (m_entry == nullptr) return TWRC_FAILURE;
  return m_entry(&m_application, destination, group, data, message, argument);
}

// Checks that the file exists first, so a missing manager gets its own message; if the library
// loads but has no entry point, it is unloaded again.
bool TwainSession::loadManager() {
  std::error_code ignored;
  if (!std::filesystem::exists(m_libraryFile, ignored)) {
    m_diagnostics.report(1, "source manager not found: " + m_libraryFile.string());
    return false;
  }
  // Kept mapped after closing: the manager's worker threads and windows may outlive the handle.
  m_library = ::dlopen(m_libraryFile.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (m_library == nullptr) {
    m_diagnostics.report(1, std::string("LoadLibrary failure: ") + ::dlerror());
    return false;
  }
  m_entry = reinterpret_cast<DSMENTRYPROC>(::dlsym(m_library, kSourceManagerEntryName));
  if (m_entry == nullptr) {
    m_diagnostics.report(1, "GetProcAddress failure");
    unloadManager();
    return false;
  }
  return true;
}

// The entry point is cleared first, so call() fails from now on; RTLD_NODELETE keeps the library
// mapped after dlclose.
void TwainSession::unloadManager() {
  m_entry = nullptr;
  if (m_library != nullptr) ::dlclose(m_library);
  m_library = nullptr;
}

bool TwainSession::TwOpenManager() {
  if (m_managerOpen) return true;
  if (!loadManager()) return false;
  // Kept in a member because MSG_CLOSEDSM is later passed the same parent handle.
  m_parent = m_window.windowHandle();
  if (call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &m_parent) != TWRC_SUCCESS) {
    m_diagnostics.report(1, "OpenDSM failure");
    unloadManager();
    return false;
  }
  m_diagnostics.report(1, "OpenDSM success");
  m_managerOpen = true;
  return true;
}

bool TwainSession::TwCloseManager() {
  // A source must be closed before the manager is; refusing here keeps that order.
  if (!m_managerOpen) return true;
  if (m_sourceOpen) {
    m_diagnostics.report(1, "CloseDSM refused: a source is open");
    return false;
  }
  if (call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &m_parent) != TWRC_SUCCESS) {
    m_diagnostics.report(1, "CloseDSM failure");
    return false;
  }
  m_diagnostics.report(1, "CloseDSM success");
  m_managerOpen = false;
  // After closing, the library is unloaded and the source identity cleared, so the next open takes
  // the default source.
  unloadManager();
  clearSourceIdentity();
  return true;
}

// A GetDefault failure is only reported, and the user selection is still shown; m_source changes
// only when the user actually picks a source.
bool TwainSession::TwSelectSource() {
  if (m_sourceOpen) {
    m_diagnostics.report(1, "SelectSource refused: a source is open");
    return false;
  }
  TW_IDENTITY chosen{};
  if (call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &chosen) != TWRC_SUCCESS) {
    m_diagnostics.report(1, "GetDefault failure");
  }
  if (call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen) != TWRC_SUCCESS) {
    m_diagnostics.report(1, "UserSelect cancelled or failed");
    return false;
  }
  m_source = chosen;
  m_diagnostics.report(1, std::string("Source selected: ") + m_source.ProductName);
  return true;
}

bool TwainSession::TwOpenSource() {
  if (!m_managerOpen) {
    m_diagnostics.report(1, "OpenDS refused: the manager is not open");
    return false;
  }
  if (m_sourceOpen) return true;
  if (call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &m_source) != TWRC_SUCCESS) {
    m_diagnostics.report(1, "OpenDS failure");
    return false;
  }
  m_diagnostics.report(1, std::string("OpenDS success: ") + m_source.ProductName);
  m_sourceOpen = true;
  return true;
}

bool TwainSession::TwCloseSource() {
  if (!m_sourceOpen) return true;
  // An enabled source must be disabled before it can be closed.
  if (m_sourceEnabled) {
    m_diagnostics.report(1, "CloseDS refused: the source is enabled");
    return false;
  }
  if (call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &m_source) != TWRC_SUCCESS) {
    m_diagnostics.report(1, "CloseDS failure");
    return false;
  }
  m_diagnostics.report(1, "CloseDS success");
  m_sourceOpen = false;
  clearSourceIdentity();
  return true;
}

bool TwainSession::TwEnableSource(bool showUI) {
  if (!m_sourceOpen || m_sourceEnabled) {
    m_diagnostics.report(1, "EnableDS refused: the source is not open or already enabled");
    return false;
  }
  // ShowUI is 1 or 0, ModalUI is 0, and the window's handle is the parent.
  m_userInterface = {TW_BOOL(showUI ? 1 : 0), 0, m_window.windowHandle()};
  if (callSource(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &m_userInterface) != TWRC_SUCCESS) {
    m_diagnostics.report(1, "EnableDS failure");
    return false;
  }
  m_diagnostics.report(1, "EnableDS success");
  m_sourceEnabled = true;
  return true;
}

bool TwainSession::TwDisableSource() {
  if (!m_sourceEnabled) {
    m_diagnostics.report(1, "DisableDS refused: the source is not enabled");
    return false;
  }
  // Reuses the structure filled in by TwEnableSource, changing only ShowUI.
  m_userInterface.ShowUI = kShowUiDontCare;
  if (callSource(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &m_userInterface) != TWRC_SUCCESS) {
    m_diagnostics.report(1, "DisableDS failure");
    return false;
  }
  m_diagnostics.report(1, "DisableDS success");
  m_sourceEnabled = false;
  return true;
}

// Works through the steps in reverse order of opening and stops at the first one that fails, so
// nothing is closed under a part that is still open.
void TwainSession::TwShutdown() {
  if (m_sourceEnabled && !TwDisableSource()) return;
  if (m_sourceOpen && !TwCloseSource()) return;
  if (m_managerOpen) TwCloseManager();
}

void TwainSession::clearSourceIdentity() { m_source = TW_IDENTITY{}; }

// Sets only the product name; every other field of the identity stays zero.
void TwainSession::chooseSource(const std::string& productName) {
  clearSourceIdentity();
  copyText(m_source.ProductName, productName.c_str());
}

}  // namespace omr::capture
