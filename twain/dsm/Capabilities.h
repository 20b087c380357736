#pragma once
// The capabilities an open source answers, as one-value containers: ICAP_XFERMECH (native only),
// ICAP_PIXELTYPE, ICAP_XRESOLUTION / ICAP_YRESOLUTION (one resolution for both, fixed-point),
// and, for a source with a feeder, CAP_FEEDERENABLED and CAP_AUTOFEED. Their current values are
// the settings of the next batch.

#include "DataSource.h"

namespace omr::twain {

// A return code with the condition code DAT_STATUS reports for it.
struct Reply {
  TW_UINT16 returnCode = TWRC_SUCCESS;
  TW_UINT16 condition = TWCC_SUCCESS;
};
inline Reply failure(TW_UINT16 condition) { return {TWRC_FAILURE, condition}; }

class Capabilities {
 public:
  explicit Capabilities(SourceAbilities abilities);

  // MSG_GET, MSG_GETCURRENT, MSG_GETDEFAULT (a new container for the caller) and MSG_SET,
  // MSG_RESET (MSG_RESET also answers the default, like a get).
  Reply handle(TW_UINT16 msg, TW_CAPABILITY& capability);

  const ScanSettings& settings() const { return m_settings; }

 private:
  bool supports(TW_UINT16 cap) const;
  TW_UINT32 currentItem(TW_UINT16 cap, const ScanSettings& from) const;
  Reply set(TW_UINT16 cap, const TW_ONEVALUE& value);

  SourceAbilities m_abilities;
  ScanSettings m_defaults;
  ScanSettings m_settings;
};

// Fixed-point values in a one-value item.
TW_UINT32 fix32Item(double value);
double fix32Value(TW_UINT32 item);

}  // namespace omr::twain
