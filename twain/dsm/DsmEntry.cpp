// The library's single export. Nothing crosses it as an exception.

#include "omr/twain/TwainTypes.h"

extern "C" __attribute__((visibility("default"))) TW_UINT16 DSM_Entry(
    TW_IDENTITY* pOrigin, TW_IDENTITY* pDest, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG,
    TW_MEMREF pData) {
  (void)pOrigin;
  (void)pDest;
  (void)DG;
  (void)DAT;
  (void)pData;
  // Not yet wired to any source: the manager opens and closes, and knows no source.
  if (DAT == DAT_PARENT && (MSG == MSG_OPENDSM || MSG == MSG_CLOSEDSM)) return TWRC_SUCCESS;
  if (DAT == DAT_STATUS && pData != nullptr) {
    static_cast<TW_STATUS*>(pData)->ConditionCode = TWCC_NODS;
    return TWRC_SUCCESS;
  }
  return TWRC_FAILURE;
}
