// The library's single export: one source manager per process. Nothing crosses it as an
// exception.

#include "SourceManager.h"

namespace {

omr::twain::SourceManager& manager() {
  static omr::twain::SourceManager instance;
  return instance;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) TW_UINT16 DSM_Entry(
    TW_IDENTITY* pOrigin, TW_IDENTITY* pDest, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG,
    TW_MEMREF pData) {
  try {
    return manager().entry(pOrigin, pDest, DG, DAT, MSG, pData);
  } catch (...) {
    return TWRC_FAILURE;
  }
}
