#pragma once
// An open data source and its protocol states: 4 open, 5 enabled, 6 transfer ready,
// 7 transferring. It answers the triplets meant for the source; the manager has checked that
// the source is open and serialises the calls with `calls`, which the scanner dialog's answer
// (arriving later from the event loop) takes too.

#include <memory>
#include <mutex>

#include "Capabilities.h"
#include "DataSource.h"
#include "DialogPort.h"
#include "PageFeed.h"
#include "SourceEvents.h"

namespace omr::twain {

class OpenSource {
 public:
  OpenSource(const TW_IDENTITY& identity, std::unique_ptr<DataSource> source,
             SourceEvents& events, TW_HWND window, std::mutex& calls);
  ~OpenSource();
  OpenSource(const OpenSource&) = delete;
  OpenSource& operator=(const OpenSource&) = delete;

  const TW_IDENTITY& identity() const { return m_identity; }
  int state();

  Reply handle(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);

 private:
  Reply capability(TW_UINT16 msg, TW_CAPABILITY* capability);
  Reply userInterface(TW_UINT16 msg, TW_USERINTERFACE* ui);
  Reply enable(const TW_USERINTERFACE& ui);
  void disable();
  Reply nativeTransfer(TW_UINT16 msg, TW_HANDLE* page);
  Reply pendingTransfers(TW_UINT16 msg, TW_PENDINGXFERS* pending);
  bool showDialog();
  void scan(const ScanSettings& settings);
  void applyChoice(const OmrScanChoice& choice);

  TW_IDENTITY m_identity;
  std::unique_ptr<DataSource> m_source;
  SourceEvents& m_events;
  TW_HWND m_window;
  std::mutex& m_calls;
  Capabilities m_capabilities;
  PageFeed m_feed;
  ScanDialog m_dialog;
  int m_state = 4;
  bool m_pageTaken = false;  // state 6: the current page was already handed out (or failed)
};

}  // namespace omr::twain
