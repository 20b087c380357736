/*
 * Drives one open source through protocol states 4 to 7. handle() routes each triplet to a handler
 * that checks the state first. Enabling starts a PageFeed, either at once or from the dialog's
 * answer, and the feed's announcements are posted as MSG_XFERREADY or MSG_CLOSEDSREQ. The move
 * from 5 to 6 is not made by a call: state() notices it when the events report that the
 * transfer-ready message was taken. Native transfers then take pages from the feed one at a time,
 * and pending-transfer calls decide whether the source returns to 5 or stays in 6 for the next
 * page.
 */
#include "OpenSource.h"

namespace omr::twain {
namespace {

template <class T>
T* as(TW_MEMREF data) {
  return static_cast<T*>(data);
}

}  // namespace

OpenSource::OpenSource(const TW_IDENTITY& identity, std::unique_ptr<DataSource> source,
                       SourceEvents& events, TW_HWND window, std::mutex& calls)
    : m_identity(identity),
      m_source(std::move(source)),
      m_events(events),
      m_window(window),
      m_calls(calls),
      m_capabilities(m_source->abilities()),
      m_feed(*m_source) {}

OpenSource::~OpenSource() {
  // The feed is stopped, joining its worker, before the source it reads from is closed.
  disable();
  m_source->close();
}

int OpenSource::state() {
  // State 6 is entered lazily: the first state query after the posted transfer-ready was taken
  // moves 5 to 6 and marks the new page as not yet handed out.
  if (m_state == 5 && m_events.takeTransferReady()) {
    m_state = 6;
    m_pageTaken = false;
  }
  return m_state;
}

Reply OpenSource::handle(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
  // Checked once here so every handler below can dereference its typed pointer.
  if (data == nullptr) return failure(TWCC_BADVALUE);
  if (dg == DG_CONTROL && dat == DAT_CAPABILITY) return capability(msg, as<TW_CAPABILITY>(data));
  if (dg == DG_CONTROL && dat == DAT_USERINTERFACE) {
    return userInterface(msg, as<TW_USERINTERFACE>(data));
  }
  if (dg == DG_IMAGE && dat == DAT_IMAGENATIVEXFER) return nativeTransfer(msg, as<TW_HANDLE>(data));
  if (dg == DG_CONTROL && dat == DAT_PENDINGXFERS) {
    return pendingTransfers(msg, as<TW_PENDINGXFERS>(data));
  }
  return failure(TWCC_BADPROTOCOL);
}

Reply OpenSource::capability(TW_UINT16 msg, TW_CAPABILITY* capability) {
  // Values are set before the source is enabled and read in any state.
  const bool setting = msg == MSG_SET || msg == MSG_RESET;
  // Queries pass in any state; only setting and resetting require state 4.
  if (setting && state() != 4) return failure(TWCC_SEQERROR);
  return m_capabilities.handle(msg, *capability);
}

Reply OpenSource::userInterface(TW_UINT16 msg, TW_USERINTERFACE* ui) {
  if (msg == MSG_ENABLEDS) {
    if (state() != 4) return failure(TWCC_SEQERROR);
    return enable(*ui);
  }
  if (msg == MSG_DISABLEDS) {
    if (state() != 5) return failure(TWCC_SEQERROR);
    disable();
    return {};
  }
  return failure(TWCC_BADPROTOCOL);
}

Reply OpenSource::enable(const TW_USERINTERFACE& ui) {
  // Events go to the application's window when it gave one, else to the manager's window.
  m_events.enable(ui.hParent != 0 ? ui.hParent : m_window);
  // Set before any scan starts, because state() promotes to 6 only from 5.
  m_state = 5;
  // Without the dialog (not asked for, or no window possible) the scan starts at once.
  if (ui.ShowUI == 0 || !showDialog()) scan(m_capabilities.settings());
  return {};
}

void OpenSource::disable() {
  m_dialog.close();
  m_feed.stop();
  m_events.disable();
  // Lowers 5, 6 or 7 to 4 and leaves 4 alone, so the destructor can call it in any state.
  if (m_state > 4) m_state = 4;
}

bool OpenSource::showDialog() {
  const SourceAbilities abilities = m_source->abilities();
  const ScanSettings& settings = m_capabilities.settings();
  OmrScanDialogRequest request{};
  request.deviceName = m_identity.ProductName;
  request.pixelTypes = abilities.pixelTypes.data();
  request.pixelTypeCount = static_cast<int>(abilities.pixelTypes.size());
  request.minDpi = abilities.minDpi;
  request.maxDpi = abilities.maxDpi;
  request.hasFeeder = abilities.hasFeeder ? 1 : 0;
  request.initial = {settings.pixelType, settings.dpi, settings.feederEnabled ? 1 : 0};
  // Runs on the UI thread after the DSM_Entry call that enabled the source has returned.
  return m_dialog.show(request, [this](const OmrScanChoice* choice) {
    // No choice means the dialog was dismissed, so the application is asked to close the source
    // instead of scanning.
    if (choice == nullptr) {
      m_events.post(MSG_CLOSEDSREQ);
      return;
    }
    // The answer arrives outside DSM_Entry, so it takes the manager's call lock before touching
    // the settings and the feed.
    const std::lock_guard lock(m_calls);
    ScanSettings chosen = m_capabilities.settings();
    chosen.pixelType = choice->pixelType;
    // A dpi of 0 keeps the capability's resolution. The feeder choice also switches autofeed, so a
    // feeder scan reads until the feeder is empty.
    if (choice->dpi > 0) chosen.dpi = choice->dpi;
    chosen.feederEnabled = choice->useFeeder != 0;
    chosen.autofeed = chosen.feederEnabled;
    scan(chosen);
  });
}

void OpenSource::scan(const ScanSettings& settings) {
  m_feed.start(settings, [this](PageFeed::Announcement announcement) {
    m_events.post(announcement == PageFeed::Announcement::FirstPageReady ? MSG_XFERREADY
                                                                          : MSG_CLOSEDSREQ);
  });
}

Reply OpenSource::nativeTransfer(TW_UINT16 msg, TW_HANDLE* page) {
  if (msg != MSG_GET) return failure(TWCC_BADPROTOCOL);
  // One transfer per page: a second MSG_GET in state 6 before MSG_ENDXFER is a sequence error.
  if (state() != 6 || m_pageTaken) return failure(TWCC_SEQERROR);
  *page = nullptr;
  // Marked before taking, so a failed page also counts as handed out and MSG_ENDXFER does not
  // discard the page after it.
  m_pageTaken = true;
  // Blocks until the worker has queued the page or ended the batch.
  PageOutcome outcome = m_feed.take();
  if (outcome.kind != PageOutcome::Kind::Page) return failure(TWCC_OPERATIONERROR);
  *page = makeDib(outcome.page);
  if (*page == nullptr) return failure(TWCC_LOWMEMORY);
  m_state = 7;
  return {TWRC_XFERDONE, TWCC_SUCCESS};
}

Reply OpenSource::pendingTransfers(TW_UINT16 msg, TW_PENDINGXFERS* pending) {
  const int now = state();
  if (msg == MSG_GET) {
    if (now < 6) return failure(TWCC_SEQERROR);
    // Counts the pages still queued, plus the current one if it is not transferred yet;
    // pagesToFollow waits until it is known whether one more follows. Example: in state 6 with the
    // page untaken and two queued, Count is 3.
    pending->Count = static_cast<TW_UINT16>(m_feed.pagesToFollow() + (m_pageTaken ? 0 : 1));
    return {};
  }
  if (now != 6 && now != 7) return failure(TWCC_SEQERROR);
  if (msg == MSG_ENDXFER) {
    // In state 6 the page not yet transferred is the one given up.
    if (!m_pageTaken) m_feed.discardNext();
    pending->Count = static_cast<TW_UINT16>(m_feed.pagesToFollow());
  } else if (msg == MSG_RESET) {
    m_feed.stop();
    pending->Count = 0;
  } else {
    return failure(TWCC_BADPROTOCOL);
  }
  // With nothing left the source returns to 5; otherwise it stays in 6 and the next queued page
  // becomes the one to transfer.
  m_pageTaken = pending->Count == 0;
  m_state = pending->Count == 0 ? 5 : 6;
  return {};
}

}  // namespace omr::twain
