#pragma once
// The C interface between the source manager (free of Qt) and the library of its windows, which
// the manager loads only when a source is enabled with its user interface shown, or when the user
// selects a source. Both functions need a running Qt application on the calling thread and answer
// "no window" otherwise.

#include "omr/twain/TwainTypes.h"

extern "C" {

struct OmrScanChoice {
  TW_UINT16 pixelType;  // TWPT_BW, TWPT_GRAY or TWPT_RGB
  double dpi;           // 0: the device's own
  int useFeeder;        // 1: the feeder, 0: the flatbed
};

struct OmrScanDialogRequest {
  const char* deviceName;
  const TW_UINT16* pixelTypes;
  int pixelTypeCount;
  double minDpi;  // minDpi == maxDpi: the resolution cannot be chosen
  double maxDpi;
  int hasFeeder;
  OmrScanChoice initial;
  // Called once on the UI thread when the user scans (choice) or cancels (nullptr).
  void (*finished)(void* context, const OmrScanChoice* choice);
  void* context;
};

// Shows the scanner dialog without blocking; a handle for omrCloseScanDialog, or nullptr when no
// window can be shown.
using OmrShowScanDialog = void* (*)(const OmrScanDialogRequest* request);
// Closes the dialog without calling `finished`.
using OmrCloseScanDialog = void (*)(void* dialog);
// Asks for a source among `names`, `current` preselected: the index chosen, -1 when cancelled,
// -2 when no window can be shown.
using OmrChooseSource = int (*)(const char* const* names, int count, int current);

}

inline constexpr const char* kScannerDialogLibrary = "libomrtwain_dialog.so";
