// Starting a scan (the acquire sequence and the feeder set-up), the source's events and the
// native transfer loop.

#include <cstdint>

#include "omr/capture/TwainSession.h"

namespace omr::capture {
namespace {

// Bitmap handles below this value are not handles (the protocol's convention).
constexpr std::uintptr_t kSmallestHandle = 32;

}  // namespace

// The source allocates the container. The value is read only on TWRC_SUCCESS, so on failure
// `value` keeps what the caller passed in; any container that came back is freed in either case.
TW_UINT16 TwainSession::getOneValue(TW_UINT16 capability, TW_UINT32& value) {
  TW_CAPABILITY request{capability, TWON_ONEVALUE, nullptr};
  const TW_UINT16 result = callSource(DG_CONTROL, DAT_CAPABILITY, MSG_GET, &request);
  if (request.hContainer != nullptr) {
    if (result == TWRC_SUCCESS) {
      value = static_cast<TW_ONEVALUE*>(twHandleLock(request.hContainer))->Item;
      twHandleUnlock(request.hContainer);
    }
    twHandleFree(request.hContainer);
  }
  return result;
}

TW_UINT16 TwainSession::setOneValue(TW_UINT16 capability, TW_UINT16 itemType, TW_UINT32 value) {
  // Here the caller allocates the container and fills in the item type and value, unlocking it
  // before the call. It is freed whatever the source answers, and a failed allocation returns
  // TWRC_FAILURE without asking the source.
  TW_CAPABILITY request{capability, TWON_ONEVALUE, twHandleAlloc(sizeof(TW_ONEVALUE))};
  if (request.hContainer == nullptr) return TWRC_FAILURE;
  auto* oneValue = static_cast<TW_ONEVALUE*>(twHandleLock(request.hContainer));
  oneValue->ItemType = itemType;
  oneValue->Item = value;
  twHandleUnlock(request.hContainer);
  const TW_UINT16 result = callSource(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &request);
  twHandleFree(request.hContainer);
  return result;
}

TW_UINT16 TwainSession::TwSetTransferNative() {
  const TW_UINT16 result = setOneValue(ICAP_XFERMECH, TWTY_UINT16, TWSX_NATIVE);
  if (result != TWRC_SUCCESS) m_diagnostics.report(1, "MSG_SET of ICAP_XFERMECH");
  return result;
}

// Reads the value first, so a capability that is already 1 is never set again; after a set it
// reads the value back, because a successful set alone does not prove the value took.
bool TwainSession::switchOn(TW_UINT16 capability, const char* name) {
  TW_UINT32 value = 0;
  if (getOneValue(capability, value) != TWRC_SUCCESS) {
    m_diagnostics.report(1, std::string(name) + " ERROR");
    return false;
  }
  if (value == 1) return true;
  if (setOneValue(capability, TWTY_BOOL, 1) != TWRC_SUCCESS ||
      getOneValue(capability, value) != TWRC_SUCCESS || value != 1) {
    m_diagnostics.report(1, std::string(name) + " ERROR");
    return false;
  }
  return true;
}

void TwainSession::TwSetupFeeder() {
  // Cleared first, so any failure leaves autofeed reported as off; the feeder must be on before
  // autofeed is tried, and the first failure stops both.
  m_autofeedActive = false;
  if (!switchOn(CAP_FEEDERENABLED, "CAP_FEEDERENABLED")) return;
  if (!switchOn(CAP_AUTOFEED, "CAP_AUTOFEED")) return;
  m_autofeedActive = true;
  m_diagnostics.report(1, "Autofeed active");
}

bool TwainSession::TwAcquire(bool showUI, TW_UINT16 mode) {
  // A second start while a scan is under way changes nothing: the enabled source refuses new
  // capabilities, and failing here would close the session under the running scan.
  if (m_sourceEnabled) return true;
  // routeMessage turns a transfer-ready event into TransferReady only while this is non-zero, so
  // events during start-up start no transfer.
  m_afterTransferMode = 0;
  if (!TwOpenManager()) {
    m_diagnostics.report(1, "OpenDSM failed -- TWAcquire");
    return false;
  }
  if (!TwOpenSource()) {
    m_diagnostics.report(1, "OpenDS failed -- TWAcquire");
    TwCloseManager();
    return false;
  }
  // Each failure closes what was opened before it, in reverse order.
  if (TwSetTransferNative() != TWRC_SUCCESS) {
    TwCloseSource();
    TwCloseManager();
    return false;
  }
  TwSetupFeeder();
  const bool enabled = TwEnableSource(showUI);
  m_afterTransferMode = mode;
  if (enabled) return true;
  m_diagnostics.report(1, "EnableDS failed -- TWAcquire");
  TwCloseSource();
  TwCloseManager();
  return false;
}

bool TwainSession::TwProcessMessage(const TW_MSG& message, TW_UINT16& event) {
  // The event structure holds a mutable pointer to the message, so the source gets a copy and the
  // caller's message stays as it was.
  TW_MSG copy = message;
  TW_EVENT twEvent{&copy, MSG_NULL};
  const TW_UINT16 result = callSource(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &twEvent);
  event = twEvent.TWMessage;
  // `event` holds whatever TWMessage the source wrote, MSG_NULL if it wrote none; only
  // TWRC_DSEVENT counts as consumed.
  return result == TWRC_DSEVENT;
}

void TwainSession::closeAll() {
  // Each step runs only when the one before it succeeded, so the manager is never closed under a
  // source that is still open or enabled.
  if (TwDisableSource() && TwCloseSource()) TwCloseManager();
}

TwainSession::Event TwainSession::routeMessage(const TW_MSG& message, bool* consumed) {
  if (consumed) *consumed = false;
  // No message reaches the source unless both the manager and a source are open.
  if (!m_managerOpen || !m_sourceOpen) return Event::None;
  TW_UINT16 event = MSG_NULL;
  if (!TwProcessMessage(message, event)) return Event::None;
  if (consumed) *consumed = true;
  switch (event) {
    case MSG_XFERREADY:
      m_diagnostics.report(1, "MSG_XFERREADY");
      return m_afterTransferMode != 0 ? Event::TransferReady : Event::None;
    case MSG_CLOSEDSREQ:
    // Both close messages are handled the same way: the session is closed at once.
    case MSG_CLOSEDSOK:
      m_diagnostics.report(1, "MSG_CLOSEDSREQ");
      closeAll();
      return Event::CloseRequest;
    default:
      return Event::None;
  }
}

TW_UINT16 TwainSession::endTransfer() {
  TW_PENDINGXFERS pending{};
  if (callSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending) != TWRC_SUCCESS) {
    m_diagnostics.report(1, "MSG_ENDXFER failure");
    return 0;  // nothing more can be asked of the source
  }
  m_diagnostics.report(1, "Pending Xfers = " + std::to_string(pending.Count));
  return pending.Count;
}

void TwainSession::transferPages() {
  // Starts at 1, so the loop asks for at least one page.
  TW_UINT16 pending = 1;
  while (pending != 0) {
    TW_HANDLE page = nullptr;
    const TW_UINT16 result = callSource(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &page);
    // The transfer is ended after every get, whether it succeeded or not, so the source moves on
    // to its next page or stops.
    pending = endTransfer();
    // The session is closed before the last page is handed on, so the window already sees it
    // closed when that page arrives.
    if (pending == 0) closeAll();
    if (result == TWRC_XFERDONE) {
      // A handle below 32 is handed on as nullptr, so the receiver treats it as a page with no
      // bitmap.
      if (reinterpret_cast<std::uintptr_t>(page) < kSmallestHandle) page = nullptr;
      m_window.pageDone(page);
    } else {
      m_diagnostics.report(1, result == TWRC_CANCEL ? "Transfer cancelled" : "Transfer failure");
      if (page != nullptr) twHandleFree(page);
      m_window.pageDone(nullptr);
    }
  }
  // Cleared after the loop, so a later transfer-ready event starts nothing until the next
  // TwAcquire sets a mode.
  m_afterTransferMode = 0;
}

}  // namespace omr::capture
